/*
 * Runs SQL on two connections and returns each result as a new dataset loaded with the source's
 * rows and structure. getData reuses one dataset on the PCASP connection, owned here when the
 * caller gives none, and closes that connection after each query. getDataZORV builds a provider
 * and dataset on the accounting connection for each call.
 */
#include "pcasp/uTPCASPDataZORV.h"

TPCASPDataZORV::TPCASPDataZORV(db::Connection &Conexao, db::Connection &ConexaoPCASP,
                               db::DataSet *CdsPCasp)
    : m_conexao(Conexao), m_conexaoPCASP(ConexaoPCASP), m_cdsPCasp(CdsPCasp)
{
    // Without a caller's dataset, a provider on ConexaoPCASP and a dataset bound to it are created
    // and owned here; m_cdsPCasp then points at the owned one, so getData never meets a null.
    if (!m_cdsPCasp) {
        m_ownProvider = std::make_unique<db::ConnectionProvider>(m_conexaoPCASP);
        m_ownCds = std::make_unique<db::DataSet>(QStringLiteral("CdsPCasp"));
        m_ownCds->SetProvider(m_ownProvider.get());
        m_cdsPCasp = m_ownCds.get();
    }
}

// Members are destroyed in reverse declaration order, so the owned dataset goes before the
// provider it was bound to.
TPCASPDataZORV::~TPCASPDataZORV() = default;

std::unique_ptr<db::DataSet> TPCASPDataZORV::getData(const QString &sql,
                                                     const std::vector<db::Value> &params)
{
    db::DataSet &cds = *m_cdsPCasp;
    // Closing first lets the shared dataset take a new command and parameters even if an earlier
    // call left it open.
    cds.Close();
    cds.SetCommandText(sql);
    cds.SetParams(params);
    cds.Open();
    auto packet = CopyDataSet(cds);
    cds.Close();
    // The rows are already copied, so each query ends with the PCASP connection closed.
    m_conexaoPCASP.Close();
    return packet;
}

std::unique_ptr<db::DataSet> TPCASPDataZORV::getDataZORV(const QString &sql,
                                                         const std::vector<db::Value> &params)
{
    // Provider and dataset live on the stack and end at return, which is why the rows are copied
    // out; m_conexao itself is left open.
    db::ConnectionProvider provider(m_conexao);
    db::DataSet cds(QStringLiteral("CdsZORV"));
    cds.SetProvider(&provider);
    cds.SetCommandText(sql);
    cds.SetParams(params);
    cds.Open();
    auto packet = CopyDataSet(cds);
    cds.Close();
    return packet;
}

std::unique_ptr<db::DataSet> CopyDataSet(const db::DataSet &source)
{
    auto copy = std::make_unique<db::DataSet>(source.Name());
    const std::vector<db::FieldDef> defs = source.FieldDefs();
    copy->BeginLoad(defs);
    const int rows = source.StorageRowCount();
    for (int r = 0; r < rows; ++r) {
        copy->LoadAppendRow();
        for (int c = 0; c < int(defs.size()); ++c) {
            const db::Value v = source.StorageValue(r, c);
            const db::FieldType type = defs[c].type;
            std::visit(
                [&](const auto &x) {
                    using T = std::decay_t<decltype(x)>;
                    // Each stored value goes to the loader that matches its variant alternative,
                    // and a Decimal is stored as its units through LoadSetInt. A value holding any
                    // other alternative leaves the cell unset.
                    if constexpr (std::is_same_v<T, int64_t>)
                        copy->LoadSetInt(c, x);
                    else if constexpr (std::is_same_v<T, db::Decimal>)
                        copy->LoadSetInt(c, x.units);
                    else if constexpr (std::is_same_v<T, double>)
                        copy->LoadSetDouble(c, x);
                    else if constexpr (std::is_same_v<T, QString>)
                        copy->LoadSetText(c, x);
                    else if constexpr (std::is_same_v<T, QDate>)
                        copy->LoadSetDate(c, x);
                    else if constexpr (std::is_same_v<T, QTime>)
                        copy->LoadSetTime(c, x);
                    else if constexpr (std::is_same_v<T, QDateTime>)
                        copy->LoadSetDateTime(c, x);
                    else if constexpr (std::is_same_v<T, QByteArray>) {
                        // Byte arrays in String, FixedChar or Memo fields are loaded through
                        // LoadSetText1252 as text; in any other field type they stay raw bytes.
                        if (type == db::FieldType::String || type == db::FieldType::FixedChar
                            || type == db::FieldType::Memo)
                            copy->LoadSetText1252(c, x.constData(), size_t(x.size()));
                        else
                            copy->LoadSetBytes(c, x.constData(), size_t(x.size()));
                    } else if constexpr (std::is_same_v<T, bool>)
                        copy->LoadSetBool(c, x);
                },
                v.storage());
        }
    }
    copy->EndLoad();
    return copy;
}
