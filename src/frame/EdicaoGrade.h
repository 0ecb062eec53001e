#pragma once
// What the two editing windows share: the changes made in a grid's dataset
// since it was loaded, and their saving in one transaction, every refused
// update shown through Tratar_Erro.
#include "db/DataSet.h"
#include "db/Firebird.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The values of some columns as the database held them when the rows were
// loaded (or last saved), by storage row. Rows are never added or removed
// in these windows, so storage rows stay put whatever the order.
class TAlteracoes {
public:
    // Takes the current values of `campos` as the saved ones.
    void Guarda(const db::DataSet &ds, const QStringList &campos);
    // Storage rows holding a value other than the saved one.
    std::vector<int> LinhasAlteradas(const db::DataSet &ds) const;
    // The saved value of the i-th watched column at a storage row.
    db::Value Original(int linha, int i) const;
    int Coluna(int i) const { return m_colunas.at(size_t(i)); }
    int Colunas() const { return int(m_colunas.size()); }

private:
    std::vector<int> m_colunas;
    std::vector<std::vector<db::Value>> m_valores;  // [column][storage row]
};

// One statement that must change exactly the rows it names.
struct Atualizacao {
    QString sql;
    std::vector<db::Value> params;
};

// The text passed to Tratar_Erro for an update that found no row.
extern const QString kRegistroAlterado;

// Runs the updates in one transaction on `conn` (started unless one is
// already open). Each one that fails or changes no row is refused: its text
// goes to Tratar_Erro and the rest still run. Commits when none was refused,
// otherwise rolls back. Returns the number refused.
int GravaAtualizacoes(db::Connection &conn, const std::vector<Atualizacao> &atualizacoes);

// Loads the rows of `ds` again through `carrega`, keeping its order and,
// when it still exists, the row whose `chave` values were current.
void RecarregaMantendoPosicao(db::DataSet &ds, const QStringList &chave, const std::function<void()> &carrega);

// The same after a save that was rolled back: nothing was saved, so every
// change of `alteracoes` stays pending. The rows show what the database
// holds now, then each change goes back to a row showing the `dono` value
// its update is written by: its own row (found by its `chave` values) when
// that still shows it, else another row showing it. A change whose `dono`
// no row shows any more is dropped; the `dono` values of the dropped ones
// are returned. `carrega` must take the loaded values as the saved ones
// (Guarda), so a row counts as changed when it differs from the database
// as it is now.
QStringList RecarregaMantendoAlteracoes(db::DataSet &ds, const TAlteracoes &alteracoes, const QString &dono,
                                        const QStringList &chave, const std::function<void()> &carrega);

// Tells the user, in one warning box, whose pending change was dropped:
// `texto`, then the `donos`, one a line. Nothing when there are none.
void AvisaAlteracoesDescartadas(const QString &texto, const QStringList &donos);

// "x" as a quoted literal of a filter expression ('' doubles a quote).
QString QuotedStr(const QString &texto);
