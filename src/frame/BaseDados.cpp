/*
 * Holds the program's data module: a main connection and a chart-of-accounts connection, the
 * datasets bound to them, and the hooks that fill in each connection's parameters from Zorv.ini
 * just before it connects. TSQLQuery is a dataset whose provider is its own connection and which
 * keeps a copy of its parameters so ExecSQL can run the same statement. The constructor wires both
 * BeforeConnect hooks and registers the main connection's reconnector with the exception handler,
 * and the destructor removes that registration. Log printing goes through one printer function
 * shared by all modules.
 */
#include "BaseDados.h"

#include "AppException.h"
#include "AppTermination.h"
#include "ExceptionHook.h"
#include "Funcoes.h"
#include "IniFile.h"
#include "Localizacao.h"
#include "MessageSeam.h"
#include "RelLog.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataZORV.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

// Global pointer to the data module; the destructor resets it only while it still points to the
// module being destroyed.
TDM *DM = nullptr;

// ---------------------------------------------------------------- TSQLQuery

TSQLQuery::TSQLQuery(const QString &name, db::Connection &conn)
    : db::DataSet(name), m_conn(conn), m_provider(conn)
{
    SetProvider(&m_provider);
}

// The parameters are copied before being moved into SetParams, because ExecSQL runs the command
// with m_params rather than with the dataset's own copy.
void TSQLQuery::SetSQL(const QString &sql, std::vector<db::Value> params)
{
    SetCommandText(sql);
    m_params = params;
    SetParams(std::move(params));
}

int TSQLQuery::ExecSQL()
{
    return m_conn.ExecSQL(CommandText(), m_params);
}

// ---------------------------------------------------------------- TDM

namespace {
// Function-local static shared by every TDM; while it is empty, PrintRelLog prepares the data but
// prints nothing.
std::function<void(const RelLogData &)> &relLogPrinter()
{
    static std::function<void(const RelLogData &)> p;
    return p;
}

const QString kCaptionErroBase = QStringLiteral("Erro na Base de Dados");
} // namespace

// CdsLog is bound to no connection and takes its fields from LogFieldDefs; every other dataset
// uses Conexao except CdsPCasp, which uses ConexaoPCASP.
TDM::TDM()
    : CDS(QStringLiteral("CDS"), Conexao),
      CdsAux(QStringLiteral("CdsAux"), Conexao),
      CdsAux2(QStringLiteral("CdsAux2"), Conexao),
      CdsAux3(QStringLiteral("CdsAux3"), Conexao),
      cdsAUXILIAR(QStringLiteral("cdsAUXILIAR"), Conexao),
      CdsCliente(QStringLiteral("CdsCliente"), Conexao),
      CdsLogo(QStringLiteral("CdsLogo"), Conexao),
      CdsPCasp(QStringLiteral("CdsPCasp"), ConexaoPCASP),
      qrAtualiza(QStringLiteral("qrAtualiza"), Conexao),
      CdsLog(QStringLiteral("CdsLog"))
{
    CDS.SetFilterCaseInsensitive(true);
    CdsCliente.SetCommandText(QStringLiteral("select * from cadcli"));
    CdsLogo.SetCommandText(QStringLiteral("SELECT * FROM LOGO"));
    CdsLog.SetFieldDefs(LogFieldDefs());
    Conexao.BeforeConnect = [this](db::Connection &) { ConexaoBeforeConnect(); };
    ConexaoPCASP.BeforeConnect = [this](db::Connection &) { ConexaoPCASPBeforeConnect(); };
    // The exception handler reopens the main connection after it was lost.
    SetMainConnectionReconnector(ReconnectorFor(Conexao));
}

TDM::~TDM()
{
    // The rules object is released while the connections and CdsPCasp it was given still exist.
    PCASP_OBJ.reset();
    SetMainConnectionReconnector(nullptr);
    if (DM == this)
        DM = nullptr;
}

std::vector<db::FieldDef> TDM::LogFieldDefs()
{
    using db::FieldType;
    return {
        {QStringLiteral("STATUS"), FieldType::FixedChar, 11},
        {QStringLiteral("TIPOARQUIVO"), FieldType::FixedChar, 50},
        {QStringLiteral("ARQUIVO"), FieldType::FixedChar, 50},
        {QStringLiteral("REGISTRO"), FieldType::Integer},
        {QStringLiteral("DESCRICAO"), FieldType::FixedChar, 5000},
        {QStringLiteral("RESOLVER"), FieldType::FixedChar, 5000},
        {QStringLiteral("DATA"), FieldType::Date},
        {QStringLiteral("HORA"), FieldType::Time},
    };
}

void TDM::ConexaoBeforeConnect()
{
    // 1. The Firebird client library stands where the driver library was.
    const QString iniDir = camIniUsuario(QStringLiteral("ZORV.INI"), false);
    QString ano, dll, dirServidor, arquivoIni;
    bool temSecao = false;
    {
        TIniFile ini(iniDir + QStringLiteral("Zorv.ini"));
        // The product's spelling of the name when the file is not there.
        arquivoIni = QFileInfo::exists(ini.FileName()) ? ini.FileName() : iniDir + QStringLiteral("ZORV.INI");
        temSecao = ini.SectionExists(QStringLiteral("ZORV"));
        ano = ini.ReadString(QStringLiteral("ZORV"), QStringLiteral("Ano"), QString());
        dll = ini.ReadString(QStringLiteral("ZORV"), QStringLiteral("DLL"), QString());
        // Diretorio_Servidor defaults to a Windows path and is expected to end with a separator,
        // since LUMEQ2014 is appended to it directly.
        dirServidor = ini.ReadString(QStringLiteral("ZORV"), QStringLiteral("Diretorio_Servidor"),
                                     QStringLiteral("C:\\ZORV_8\\"));
    }
    // Checked before the INI section, so a missing client library is reported even when the
    // configuration file is in order.
    if (!db::canLoadClientLibrary(VendorLibrary(dll))) {
        ShowMessage(kCaptionErroBase,
                    QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                                   "encontrado (dbxfb.dlll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema "
                                   "utilizando o atualizador automático e marque a opção \"Biblioteca para "
                                   "Conexão Nova\" .\r\rO Sistema será finalizado."),
                    MsgIcon::Error);
        Application_Terminate();
        // Told once: the connection attempt would only add a second box.
        throw EAbort(QStringLiteral("Biblioteca do Firebird não encontrada."));
    }

    // Without the INI's section every path below would be a default that
    // leads nowhere: the connection fails naming the file looked for.
    if (!temSecao)
        throw Exception(QStringLiteral("Não foi possível localizar a base de dados: o arquivo de configuração \"")
                        + QDir::toNativeSeparators(arquivoIni)
                        + QStringLiteral("\" não foi encontrado ou não tem a seção [ZORV]."));

    // 3. Working folder (one level; a failure is ignored). A folder that is
    // not an absolute path of this machine (the Windows default elsewhere)
    // is not created relative to the current folder.
    VarLocalServidor = dirServidor + QStringLiteral("LUMEQ2014") + BarraDir();
    VarLocalArquivos = VarLocalServidor;
    // mkdir creates only the last level; when the folder exists or cannot be created, the hook
    // goes on without error.
    if (QDir::isAbsolutePath(VarLocalServidor) && !QFileInfo(VarLocalServidor).isDir())
        QDir().mkdir(VarLocalServidor);

    // 4, 5. Client library and database path.
    db::ConnectionParams &p = Conexao.Params();
    p.clientLibrary = VendorLibrary(dll);
    p.charset = QStringLiteral("WIN1252");
    // Example: with Ano "24" the file is ZORV24.FDB in the folder CaminhoDB gives for "B"; an
    // empty Ano gives ZORV.FDB.
    p.database = CaminhoDB(QStringLiteral("B")) + QStringLiteral("ZORV") + ano + QStringLiteral(".FDB");
}

void TDM::ConexaoPCASPBeforeConnect()
{
    // Checked before any parameter is set, so a missing file ends the program without a connection
    // attempt.
    if (!StatusConexao(QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("TD"))) {
        ShowMessage(kCaptionErroBase,
                    QStringLiteral("Base de Dados com o plano de contas LUMEQ não encontrada TCE_PCASP.FDB!!! "
                                   "O Sistema será finalizado."),
                    MsgIcon::Error);
        Application_Terminate();
        // Told once: the connection attempt would fail again for an empty name.
        throw EAbort(QStringLiteral("TCE_PCASP.FDB não encontrada."));
    }
    TIniFile ini(camIniUsuario(QStringLiteral("ZORV.INI"), false) + QStringLiteral("Zorv.ini"));
    db::ConnectionParams &p = ConexaoPCASP.Params();
    // Reads the same DLL key as the main connection, so both connections use one client library.
    p.clientLibrary = VendorLibrary(ini.ReadString(QStringLiteral("ZORV"), QStringLiteral("DLL"), QString()));
    p.charset = QStringLiteral("WIN1252");
    p.database = CaminhoDB(QStringLiteral("TB")) + QStringLiteral("TCE_PCASP.FDB");
}

void TDM::DataModuleCreate()
{
    try {
        // Closed and reopened so the client row is read afresh; its mexer and est fields then
        // select how the PCASP rules object is built.
        QRCliente.Close();
        QRCliente.Open();
        const QString mexer = QRCliente.FieldByName(QStringLiteral("mexer")).AsString();
        const QString est = QRCliente.FieldByName(QStringLiteral("est")).AsString();
        PCASP_OBJ = TPCASP::Create(est, mexer,
                                   std::make_shared<TPCASPDataZORV>(Conexao, ConexaoPCASP, &CdsPCasp));
    } catch (const std::exception &e) {
        // The module still comes into being; the rules object stays empty.
        PCASP_OBJ.reset();
        HandleApplicationException(e);
    }
}

void TDM::RelLogBeforePrint()
{
    CdsLogo.Close();
    CdsLogo.Open();
    CdsCliente.Close();
    CdsCliente.Open();
}

// Returns the lock message only when the lock date's month is before Mes, and an empty string
// otherwise. Example: a TRAVA in month 5 with Mes "06" gives 5 < 6, so TRAVADIARIO is set to that
// date and the message names it; with Mes "05" the table is left untouched.
QString TDM::TravaDiario(const QString &Mes, const QString &COD, const QDate &hojeData)
{
    cdsAUXILIAR.Close();
    cdsAUXILIAR.SetSQL(QStringLiteral("SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = ? "), {db::Value(COD)});
    cdsAUXILIAR.Open();
    QString trava = cdsAUXILIAR.FieldByName(QStringLiteral("TRAVA")).AsString();

    if (trava.isEmpty()) {
        // An empty TRAVA becomes the day PegaDia gives for hojeData's month and year, which are
        // taken from fixed positions of the dd/MM/yyyy text.
        const QString hoje = hojeData.toString(QStringLiteral("dd/MM/yyyy"));
        const QString mes = hoje.mid(3, 2);
        const QString ano = hoje.mid(6, 4);
        trava = PegaDia(mes, ano) + QStringLiteral("/") + mes + QStringLiteral("/") + ano;
    }

    const QDate data = QDate::fromString(trava, QStringLiteral("dd/MM/yyyy"));
    // An unreadable lock text or a non-numeric Mes raises a conversion error, which AppException
    // shows as an invalid date or number.
    if (!data.isValid())
        throw EConvertError(MensagemDataInvalida(trava));
    bool ok = false;
    const int mesRef = Mes.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Mes));

    QString resultado;
    if (data.month() < mesRef) {
        qrAtualiza.Close();
        Conexao.ExecSQL(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ? "),
                        {db::Value(data), db::Value(COD)});
        resultado = QStringLiteral("Contabilidade travada até o dia ") + trava + QStringLiteral("!!!");
    }
    cdsAUXILIAR.Close();
    return resultado;
}

void TDM::SetRelLogPrinter(std::function<void(const RelLogData &)> printer)
{
    relLogPrinter() = std::move(printer);
}

void TDM::PrintRelLog()
{
    // The logo and client datasets are reopened first so FromDataSets reads current rows; CdsLog
    // is used as it stands.
    RelLogBeforePrint();
    RelLogData data = FromDataSets(CdsLog, CdsCliente, CdsLogo);
    CdsCliente.Close(); // the client pipeline closes its dataset after the report
    if (relLogPrinter())
        relLogPrinter()(data);
}
