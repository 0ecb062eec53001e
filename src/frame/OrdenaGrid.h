#pragma once
// Sorting a data grid by a clicked column title: the first click sorts the
// grid's dataset ascending by that column, the next click on the same title
// descending, and so on; a click on another title starts ascending again.
#include "db/DataSet.h"
#include <QString>

// `Ds` is the dataset behind the grid's data source; `Cds` is not used.
// Does nothing when `Ds` is missing or closed.
void ORDENA_GRID(db::DataSet *Cds, db::DataSet *Ds, const QString &columnFieldName);

// Replaces the dataset's indexes with the pair "idx<Campo>Asc" /
// "idx<Campo>Dec" and selects the ascending one.
void AdicionaIndice(db::DataSet &ds, const QString &Campo);
