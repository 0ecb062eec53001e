#pragma once
// What every layout writer is made of: its record, written as the court's
// record table (field number, start column, width, kind, source), the one
// line builder, and the frame's steps for a layout that writes one line per
// row of its query.
#include "db/Value.h"
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace db { class DataSet; }
class TGerador;

// Field kinds as Ret takes them; `Pronto` is written as it stands (a fixed
// text, the fiscal year; a control character as a blank, as under every
// kind), still checked against its width.
enum class Tipo { N, S, C, V, D, I, Pronto };

// A named adjustment of a field's value before Ret, where the record table
// asks for one ("line breaks removed", "0" written as "9").
using Ajuste = QString (*)(const QString &);
QString semQuebras(const QString &v);    // TiraEnter
QString zeroComoNove(const QString &v);  // "0" written as "9"
QString xComoM(const QString &v);        // every "X" replaced by "M"
QString soDigitos(const QString &v);     // the digits alone (a CPF with its dots and dash)

// Where a field's value comes from.
struct Fonte {
    enum Origem {
        Coluna,       // a column of the row
        Fixo,         // a fixed text
        Vazio,        // nothing: blanks, zeros or a zero amount by the kind
        Exercicio,    // the run's fiscal year (`Mexer`)
        Competencia,  // the fiscal year and the month's two digits ("201703")
        Calculado,    // worked out by the writer for each row (see Valores)
    };
    Origem origem = Vazio;
    QString texto;  // the column's name or the fixed text
};
inline Fonte col(const char *nome) { return {Fonte::Coluna, QString::fromLatin1(nome)}; }
inline Fonte fixo(const char *texto) { return {Fonte::Fixo, QString::fromUtf8(texto)}; }
inline Fonte vazio() { return {Fonte::Vazio, QString()}; }
inline Fonte exercicio() { return {Fonte::Exercicio, QString()}; }
inline Fonte competencia() { return {Fonte::Competencia, QString()}; }
inline Fonte calculado() { return {Fonte::Calculado, QString()}; }

// One row of a record table.
struct Campo {
    int numero = 0;
    int inicio = 0;   // 1-based start column
    int tamanho = 0;
    Tipo tipo = Tipo::S;
    Fonte fonte;
    Ajuste ajuste = nullptr;
};

// A record: its name as the table heads it, its declared length and its
// fields in order.
struct Registro {
    QString nome;
    int tamanho = 0;
    std::vector<Campo> campos;
};

// Ret's name of a kind ("N", "S", ...; empty for Pronto).
QString TipoRet(Tipo t);

// Values the writer works out for the current row, by field number, for the
// fields whose source is `calculado()`.
using Valores = std::vector<std::pair<int, QString>>;

// The line of the dataset's current row: each field through Ret, in order.
// A character that Windows-1252 lacks becomes one "?" before the field is
// formatted, so that the field keeps its width in the file. EConvertError when
// a field does not come out with exactly its width (an amount too wide, a
// constant of another length): no line is ever written shifted. One builder
// serves the rows of one query: it looks its columns up on the first line.
class LinhaRegistro {
public:
    explicit LinhaRegistro(const Registro &registro);
    QString operator()(db::DataSet &ds, const TGerador &G, const Valores &valores = {});

private:
    const Registro &m_registro;
    std::vector<int> m_indices;  // empty until the first line
};

// What a layout that writes one line per row of its query supplies.
struct Layout {
    const Registro &registro;
    // The query, composed when the file is open (month and year checked).
    std::function<QString(TGerador &)> consulta;
    // Bound values of the query's "?" marks.
    std::function<std::vector<db::Value>(TGerador &)> parametros = {};
    // The entity filter of the frame on the query's EMPRESA column.
    bool filtroEntidade = true;
    // Runs before the query; true leaves the file empty (closed, no line).
    std::function<bool(TGerador &)> semLinhas = {};
    // The checks of the current row (logging through G.Log) and the values it
    // works out; false writes no line for the row.
    std::function<bool(TGerador &, db::DataSet &, Valores &)> checa = {};
    // Checks that the layout makes after the row's line is written.
    std::function<void(TGerador &, db::DataSet &)> aposLinha = {};
};

// The frame's steps for a layout: Cria_Arquivo (nothing more when false), the
// optional pre-check, SQL, per row the checks, GravaLinha and Incrementa, and
// Fechar_Arquivo after the last row. An exception leaves the file as it is,
// for the cancel button. The file name is the one the run list set in ArqREM.
void GravaLayout(TGerador &G, const Layout &layout);

// The condition that the date `coluna` falls in the run's month and fiscal
// year, both checked before they are spliced.
QString noMes(const TGerador &G, const QString &coluna);

// True when the text holds nothing but blanks and control characters, the
// "trimmed empty" of the row checks.
bool VazioAparado(const QString &texto);
