/*
 * Sorts a dataset by one field through a pair of named indexes, one ascending and one descending,
 * and switches between them on repeated calls for the same field. ORDENA_GRID picks one of the
 * pair from the dataset's current index. AdicionaIndice replaces every index definition with the
 * pair for a field.
 */
#include "OrdenaGrid.h"
#include <algorithm>

namespace {

// Names are built from the field name as given: for example, "NOME" gives "idxNOMEAsc" and
// "idxNOMEDec".
QString ascName(const QString &f) { return QStringLiteral("idx") + f + QStringLiteral("Asc"); }
QString decName(const QString &f) { return QStringLiteral("idx") + f + QStringLiteral("Dec"); }

bool sameField(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool hasIndex(const db::DataSet &ds, const QString &name)
{
    const auto &defs = ds.IndexDefs();
    return std::any_of(defs.begin(), defs.end(),
                       [&](const db::IndexDef &d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// Selects one index of the field's pair, building the pair when it is missing.
void selectIndex(db::DataSet &ds, const QString &field, const QString &name)
{
    if (!hasIndex(ds, name))
        AdicionaIndice(ds, field);
    ds.SetIndexName(name);
}

} // namespace

void AdicionaIndice(db::DataSet &ds, const QString &Campo)
{
    ds.FieldByName(Campo);  // an unknown field raises before the indexes change
    ds.ClearIndexDefs();
    // The selection is cleared so that no removed index stays selected while the new pair is
    // added.
    ds.SetIndexName(QString());
    ds.AddIndex(ascName(Campo), Campo, false);
    ds.AddIndex(decName(Campo), Campo, true);
    ds.SetIndexName(ascName(Campo));
}

void ORDENA_GRID(db::DataSet *Cds, db::DataSet *Ds, const QString &columnFieldName)
{
    Q_UNUSED(Cds);
    if (!Ds || !Ds->Active())
        return;
    const QString &f = columnFieldName;
    if (Ds->IndexDefs().empty()) {
        // A dataset sorted through its index field names on this same field counts as already
        // ascending, so this click goes to descending.
        if (!Ds->IndexFieldNames().isEmpty() && sameField(Ds->IndexFieldNames(), f)) {
            AdicionaIndice(*Ds, f);
            Ds->SetIndexName(decName(f));
        } else {
            AdicionaIndice(*Ds, f);
        }
    } else if (sameField(Ds->CurrentIndexFields(), f)) {
        // The other index of the pair.
        selectIndex(*Ds, f, Ds->CurrentIndexDescending() ? ascName(f) : decName(f));
    } else {
        AdicionaIndice(*Ds, f);
    }
    Ds->First();
}
