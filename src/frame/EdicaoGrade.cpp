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

// Loads the rows again keeping the order and the current row; `depois` runs
// on the fresh rows before the current row is looked for.
void recarrega(db::DataSet &ds, const QStringList &chave, const std::function<void()> &carrega,
               const std::function<void()> &depois)
{
    std::vector<db::Value> atual;
    if (ds.Active() && !ds.IsEmpty())
        for (const QString &c : chave)
            atual.push_back(ds.FieldByName(c).AsValue());
    // The order (index) survives the reload.
    ds.Close();
    carrega();
    if (depois)
        depois();
    ds.First();
    if (!atual.empty() && !ds.Locate(chave.join(QLatin1Char(';')), atual))
        ds.First();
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
    recarrega(ds, chave, carrega, nullptr);
}

void RecarregaMantendoAlteracoes(db::DataSet &ds, const TAlteracoes &alteracoes, const QStringList &chave,
                                 const std::function<void()> &carrega)
{
    // Read before the reload: `carrega` takes new saved values.
    struct Pendente {
        std::vector<db::Value> chave;
        std::vector<std::pair<QString, db::Value>> valores;  // only the columns that changed
    };
    std::vector<Pendente> pendentes;
    if (ds.Active()) {
        std::vector<int> colunasChave;
        for (const QString &c : chave)
            colunasChave.push_back(ds.FieldByName(c).Index());
        for (int linha : alteracoes.LinhasAlteradas(ds)) {
            Pendente p;
            for (int c : colunasChave)
                p.chave.push_back(ds.StorageValue(linha, c));
            for (int i = 0; i < alteracoes.Colunas(); ++i) {
                const int coluna = alteracoes.Coluna(i);
                const db::Value valor = ds.StorageValue(linha, coluna);
                if (!mesmoValor(valor, alteracoes.Original(linha, i)))
                    p.valores.emplace_back(ds.FieldDefs()[size_t(coluna)].name, valor);
            }
            pendentes.push_back(std::move(p));
        }
    }
    const QString campos = chave.join(QLatin1Char(';'));
    recarrega(ds, chave, carrega, [&] {
        for (const Pendente &p : pendentes) {
            if (!ds.Locate(campos, p.chave))
                continue;
            ds.Edit();
            for (const auto &[campo, valor] : p.valores)
                ds.FieldByName(campo).SetValue(valor);
            ds.Post();
        }
    });
}

QString QuotedStr(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}
