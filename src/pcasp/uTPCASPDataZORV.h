#pragma once
// The rules' data access over the data module's two connections.
#include "pcasp/uIPCASP.h"
#include "db/Firebird.h"
#include <memory>

class TPCASPDataZORV : public IPCASPDataAccess {
public:
    // Conexao: the accounting database; ConexaoPCASP: "TCE_PCASP.FDB".
    // CdsPCasp: the data module's dataset chained to ConexaoPCASP; without
    // one the provider keeps a chain of its own on ConexaoPCASP.
    TPCASPDataZORV(db::Connection &Conexao, db::Connection &ConexaoPCASP,
                   db::DataSet *CdsPCasp = nullptr);
    ~TPCASPDataZORV() override;

    // Runs on CdsPCasp and closes ConexaoPCASP once the rows are taken, so
    // its BeforeConnect runs before every query.
    std::unique_ptr<db::DataSet> getData(const QString &sql,
                                         const std::vector<db::Value> &params = {}) override;
    // Runs on a dataset chain built for the call; Conexao stays open.
    std::unique_ptr<db::DataSet> getDataZORV(const QString &sql,
                                             const std::vector<db::Value> &params = {}) override;

private:
    db::Connection &m_conexao;
    db::Connection &m_conexaoPCASP;
    std::unique_ptr<db::ConnectionProvider> m_ownProvider;
    std::unique_ptr<db::DataSet> m_ownCds;
    db::DataSet *m_cdsPCasp;
};

// A detached copy of a dataset's rows and structure (the "data packet").
std::unique_ptr<db::DataSet> CopyDataSet(const db::DataSet &source);
