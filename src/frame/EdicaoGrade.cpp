/*
 * Tracks and saves the edits made in a grid. TAlteracoes keeps a snapshot of some columns by
 * storage row, and LinhasAlteradas compares the dataset against it. GravaAtualizacoes runs the
 * caller's statements in one transaction, committing only when none was refused. After a rollback,
 * RecarregaMantendoAlteracoes collects the pending changes, reloads through the caller's `carrega`
 * (which must call Guarda again), and posts each change back onto a matching row with Edit/Post.
 */
#include "EdicaoGrade.h"
#include "MessageSeam.h"
#include "TratarErro.h"
#include "db/Exceptions.h"

const QString kRegistroAlterado = QStringLiteral("Registro não encontrado ou alterado por outro usuário.");

namespace {

// Values with different text are unequal; with the same text they differ only when their nullness
// differs and that text is not empty.
bool mesmoValor(const db::Value &a, const db::Value &b)
{
    // An empty text is stored as NULL; both mean "no value" here.
    return a.toString() == b.toString() && (a.isNull() == b.isNull() || a.toString().isEmpty());
}

// The column indexes come in the order of `campos`, so they line up with the key values gathered
// in the same order.
std::vector<int> colunas(db::DataSet &ds, const QStringList &campos)
{
    std::vector<int> c;
    for (const QString &campo : campos)
        c.push_back(ds.FieldByName(campo).Index());
    return c;
}

// Loads the rows again keeping the order and the current row; `depois` runs
// on the fresh rows before the current row is looked for.
void recarrega(db::DataSet &ds, const QStringList &chave, const std::function<void()> &carrega,
               const std::function<void()> &depois)
{
    // The key of the current row is read before Close; when the dataset is closed or empty,
    // `atual` stays empty and the reload ends on the first row.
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
    // Locate gets the key names joined by ';' and the values in the same order; when that row is
    // gone, the first row is current.
    if (!atual.empty() && !ds.Locate(chave.join(QLatin1Char(';')), atual))
        ds.First();
}

} // namespace

// Drops the previous snapshot, then stores every storage row's value of each column, so
// m_valores[i][r] is the saved value of column m_colunas[i] at row r.
void TAlteracoes::Guarda(const db::DataSet &ds, const QStringList &campos)
{
    m_colunas.clear();
    m_valores.clear();
    for (const QString &c : campos) {
        const int col = ds.FieldIndex(c);
        // An unknown name throws EDatabaseError with the dataset's name before that column is
        // stored.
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
            // A row past the snapshot counts as changed; the first differing column is enough, so
            // each row is listed once, in storage order.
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
    // at() throws for an unknown column index; a row past the snapshot gives an empty Value.
    return size_t(linha) < v.size() ? v[size_t(linha)] : db::Value();
}

int GravaAtualizacoes(db::Connection &conn, const std::vector<Atualizacao> &atualizacoes)
{
    // An open transaction is joined, not restarted, so the commit or rollback below also ends the
    // caller's transaction.
    if (!conn.InTransaction())
        conn.StartTransaction();
    int recusadas = 0;
    for (const Atualizacao &a : atualizacoes) {
        QString erro;
        try {
            // Zero affected rows means the row no longer matches the statement, so it is refused
            // with kRegistroAlterado.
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
    // Example: three updates with one refused: the two that ran are rolled back and 1 is returned.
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

QStringList RecarregaMantendoAlteracoes(db::DataSet &ds, const TAlteracoes &alteracoes, const QString &dono,
                                        const QStringList &chave, const std::function<void()> &carrega)
{
    // Read before the reload: `carrega` takes new saved values.
    struct Pendente {
        QString dono;
        std::vector<db::Value> chave;
        std::vector<std::pair<QString, db::Value>> valores;  // only the columns that changed
    };
    std::vector<Pendente> pendentes;
    // With the dataset closed nothing is carried over and only the reload runs.
    if (ds.Active()) {
        const int colunaDono = ds.FieldByName(dono).Index();
        const std::vector<int> colunasChave = colunas(ds, chave);
        for (int linha : alteracoes.LinhasAlteradas(ds)) {
            Pendente p;
            p.dono = ds.StorageValue(linha, colunaDono).toString();
            for (int c : colunasChave)
                p.chave.push_back(ds.StorageValue(linha, c));
            for (int i = 0; i < alteracoes.Colunas(); ++i) {
                const int coluna = alteracoes.Coluna(i);
                const db::Value valor = ds.StorageValue(linha, coluna);
                // Only the columns that differ from the snapshot are kept, so a change does not
                // overwrite the reloaded values of the other watched columns.
                if (!mesmoValor(valor, alteracoes.Original(linha, i)))
                    p.valores.emplace_back(ds.FieldDefs()[size_t(coluna)].name, valor);
            }
            pendentes.push_back(std::move(p));
        }
    }
    QStringList descartadas;
    recarrega(ds, chave, carrega, [&] {
        // The indexes are looked up again because the reload may change the field layout.
        const int colunaDono = ds.FieldByName(dono).Index();
        const std::vector<int> colunasChave = colunas(ds, chave);
        const int n = ds.StorageRowCount();
        const auto mostra = [&](int linha, const Pendente &p) {
            return ds.StorageValue(linha, colunaDono).toString() == p.dono;
        };
        const auto mesmaLinha = [&](int linha, const Pendente &p) {
            for (size_t i = 0; i < colunasChave.size(); ++i)
                if (!mesmoValor(ds.StorageValue(linha, colunasChave[i]), p.chave[i]))
                    return false;
            return true;
        };
        // Each change to one row: its own first, then any other row that
        // shows its owner and took no change yet.
        std::vector<int> destino(pendentes.size(), -1);
        std::vector<bool> tomada(size_t(n), false);
        // Pass one gives each change its own row (same owner and key); pass two gives the rest any
        // free row of their owner. Example: changes A (owner X, key 1) and B (owner X, key 2) with
        // key 2 gone: A takes the key 1 row, and B takes another X row that is not yet taken.
        for (bool propria : {true, false}) {
            for (size_t p = 0; p < pendentes.size(); ++p) {
                for (int linha = 0; destino[p] < 0 && linha < n; ++linha) {
                    if (!tomada[size_t(linha)] && mostra(linha, pendentes[p])
                        && (!propria || mesmaLinha(linha, pendentes[p]))) {
                        destino[p] = linha;
                        tomada[size_t(linha)] = true;
                    }
                }
            }
        }
        for (size_t p = 0; p < pendentes.size(); ++p) {
            if (destino[p] < 0) {
                // Rows of its owner that all took a change keep the owner's
                // change; only an owner no row shows has lost it.
                bool mostrado = false;
                for (int linha = 0; !mostrado && linha < n; ++linha)
                    mostrado = mostra(linha, pendentes[p]);
                // Each owner is listed once, however many of its changes were lost.
                if (!mostrado && !descartadas.contains(pendentes[p].dono))
                    descartadas << pendentes[p].dono;
                continue;
            }
            // A posted row may move in the order: found afresh each time.
            for (ds.First(); !ds.Eof() && ds.CurrentStorageRow() != destino[p]; ds.Next()) {
            }
            // Eof means the target storage row is not among the rows the dataset shows, so that
            // change is skipped and not reported.
            if (ds.Eof())
                continue;
            // Posting makes the row differ from the new snapshot, so it counts as changed at the
            // next save.
            ds.Edit();
            for (const auto &[campo, valor] : pendentes[p].valores)
                ds.FieldByName(campo).SetValue(valor);
            ds.Post();
        }
    });
    return descartadas;
}

void AvisaAlteracoesDescartadas(const QString &texto, const QStringList &donos)
{
    if (!donos.isEmpty())
        ShowMessage(QStringLiteral("Atenção"), texto + QLatin1Char('\r') + donos.join(QLatin1Char('\r')),
                    MsgIcon::Warning);
}

QString QuotedStr(const QString &texto)
{
    QString t = texto;
    // Example: d'agua becomes 'd''agua'.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}
