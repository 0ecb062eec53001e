#pragma once
// What the layout writers share beyond the frame of TGerador: the record line
// composed from its table of fields, the row loop, the month for splicing into
// a query and the blank test of the row checks.
#include "generator/Mapeamentos.h"
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace db { class DataSet; }
class TGerador;

// Values of the current row that the writer works out itself (a text without
// its line breaks, a code mapped in the program, the fiscal year): a field
// whose column is named here takes this value instead of the dataset's.
using Calculados = std::vector<std::pair<QString, QString>>;

// Column name for the fiscal year written without formatting; no query
// selects it, the writers pass it among their Calculados.
inline const QString &kExercicio()
{
    static const QString nome = QStringLiteral("(EXERCICIO)");
    return nome;
}

// The line of the dataset's current row: each field through Ret, in order.
// A character that Windows-1252 lacks becomes one "?" before the field is
// formatted, so that the field keeps its width in the file. EConvertError when
// a field does not come out with exactly its width (an amount too wide, a
// constant of another length): no line is ever written shifted.
QString LinhaRegistro(db::DataSet &ds, const std::vector<Campo> &campos, const Calculados &calculados = {});

// The line length of a record: the sum of its widths.
int TamanhoRegistro(const std::vector<Campo> &campos);

// Checks of one row, run before its line is written; returns the values the
// writer works out for that row.
using ChecaLinha = std::function<Calculados(db::DataSet &ds)>;

// The row loop of the frame on G.CDS(), after G.SQL: for each row, `checa`
// (checks and computed values), the line written, the next row. `fixos` are
// computed values that hold for every row (the fiscal year, the competence).
void GravaRegistros(TGerador &G, const std::vector<Campo> &registro, const Calculados &fixos,
                    const ChecaLinha &checa = {});

// The quoted month of the run (G.MES, "'03'") for splicing into a query;
// EConvertError unless it is a quoted month from '01' to '12'.
QString MesSql(const TGerador &G);

// True when the text holds nothing but blanks and control characters, the
// "trimmed empty" of the row checks.
bool VazioAparado(const QString &texto);
