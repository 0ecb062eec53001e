#pragma once
// The shared data module: the two connections, the dataset chains that the
// windows and layout writers fill with SQL, the client record, the validation
// log with its report, and the chart-of-accounts rules object.
#include "db/DataSet.h"
#include "db/Firebird.h"
#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class IPCASP;
struct RelLogData;

// A dataset chain on a connection with the statement runner the Parts call
// `qrAtualiza`: Open() fills it from its command text, ExecSQL() runs a
// statement that returns no rows.
class TSQLQuery : public db::DataSet {
public:
    TSQLQuery(const QString &name, db::Connection &conn);
    void SetSQL(const QString &sql, std::vector<db::Value> params = {});
    int ExecSQL();

private:
    db::Connection &m_conn;
    db::ConnectionProvider m_provider;
    std::vector<db::Value> m_params;
};

class TDM {
public:
    TDM();
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // Public fields.
    bool AbreDesenv = false;
    QString VarLocalServidor;
    QString VarLocalArquivos;
    std::shared_ptr<IPCASP> PCASP_OBJ;

    // Connections: the accounting database of the year and "TCE_PCASP.FDB".
    db::Connection Conexao;
    db::Connection ConexaoPCASP;

    // Dataset chains (command text set by the callers).
    TSQLQuery CDS;          // filters case-insensitively
    TSQLQuery CdsAux;
    TSQLQuery CdsAux2;
    TSQLQuery CdsAux3;
    TSQLQuery cdsAUXILIAR;
    TSQLQuery CdsCliente;   // "select * from cadcli"
    TSQLQuery &QRCliente = CdsCliente;
    TSQLQuery CdsLogo;      // "SELECT * FROM LOGO"
    TSQLQuery CdsPCasp;     // on ConexaoPCASP
    TSQLQuery qrAtualiza;
    db::DataSet CdsLog;     // the validation log, in memory

    // Handlers and methods.
    void DataModuleCreate();
    void ConexaoBeforeConnect();
    void ConexaoPCASPBeforeConnect();
    void RelLogBeforePrint();
    // `hoje` is the day the run ends (the lock of an entity without one is
    // the last day of its month).
    QString TravaDiario(const QString &Mes, const QString &COD, const QDate &hoje = QDate::currentDate());

    // Prints (previews) the log report from CdsLog, CdsCliente and CdsLogo.
    void PrintRelLog();
    // The window layer installs the preview; tests install a PDF export.
    static void SetRelLogPrinter(std::function<void(const RelLogData &)> printer);

    // Log structure, as the generator defines it before every run.
    static std::vector<db::FieldDef> LogFieldDefs();
};

// The one instance, created at start-up.
extern TDM *DM;
