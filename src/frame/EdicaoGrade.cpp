#include "EdicaoGrade.h"
#include "TratarErro.h"
#include "db/Exceptions.h"

const QString kRegistroAlterado = QStringLiteral("Registro não encontrado ou alterado por outro usuário.");

namespace {

bool mesmoValor(const db::Value &a, const db::Value &b)
{
    // An empty text is stored as NULL; both mean "no value" here.
    return a.toString() == b.toString() && (a.isNull() == b.isNull() || a.toString().isEmpty());
}

} // namespace

void TAlteracoes::Guarda(const db::DataSet &ds, const QStringList &campos)
{
    m_colunas.clear();
    m_valores.clear();
    for (const QString &c : campos) {
        const int col = ds.FieldIndex(c);
        if (col < 0)
            throw EDatabaseError(ds.Name() + QStringLiteral(": Field '") + c + QStringLiteral("' not found"));
        m_colunas.push_back(col);
        std::vector<db::Value> valores;
        const int n = ds.StorageRowCount();
        valores.reserve(size_t(n));
        for (int r = 0; r < n; ++r)
            valores.push_back(ds.StorageValue(r, col));
        m_valores.push_back(std::move(valores));
    }
}

std::vector<int> TAlteracoes::LinhasAlteradas(const db::DataSet &ds) const
{
    std::vector<int> linhas;
    const int n = ds.StorageRowCount();
    for (int r = 0; r < n; ++r) {
        for (size_t i = 0; i < m_colunas.size(); ++i) {
            const bool nova = size_t(r) >= m_valores[i].size();
            if (nova || !mesmoValor(ds.StorageValue(r, m_colunas[i]), m_valores[i][size_t(r)])) {
                linhas.push_back(r);
                break;
            }
        }
    }
    return linhas;
}

db::Value TAlteracoes::Original(int linha, int i) const
{
    const auto &v = m_valores.at(size_t(i));
    return size_t(linha) < v.size() ? v[size_t(linha)] : db::Value();
}

int GravaAtualizacoes(db::Connection &conn, const std::vector<Atualizacao> &atualizacoes)
{
    if (!conn.InTransaction())
        conn.StartTransaction();
    int recusadas = 0;
    for (const Atualizacao &a : atualizacoes) {
        QString erro;
        try {
            if (conn.ExecSQL(a.sql, a.params) == 0)
                erro = kRegistroAlterado;
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
        if (!erro.isNull()) {
            ++recusadas;
            Tratar_Erro(erro);
        }
    }
    if (recusadas == 0) {
        conn.Commit();
    } else if (conn.InTransaction()) {
        conn.Rollback();
    }
    return recusadas;
}

void RecarregaMantendoPosicao(db::DataSet &ds, const QStringList &chave, const std::function<void()> &carrega)
{
    std::vector<db::Value> atual;
    if (ds.Active() && !ds.IsEmpty())
        for (const QString &c : chave)
            atual.push_back(ds.FieldByName(c).AsValue());
    // The order (index) survives the reload.
    ds.Close();
    carrega();
    ds.First();
    if (!atual.empty() && !ds.Locate(chave.join(QLatin1Char(';')), atual))
        ds.First();
}

QString QuotedStr(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}
