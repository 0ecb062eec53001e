#pragma once
// The current-account detail table: for a plan state, fiscal year, detail
// kind and form of answer ("A" names, "S" select list, "G" group by, and
// "TCES"/"TCEG" for MG), the columns that make up an account's detail.
#include <QString>
#include <QVariant>
#include <span>

namespace pcasp {

// Where a year range of a row is decided: not at all, as soon as the kind is
// found (before the form is looked at), or only once the form has matched.
enum class YearSplit : unsigned char { None, Kind, Form };

struct ContaCorrenteRow {
    const char *table;  // "QX", "RO2017", "MT2015", ... ; "*" is the default row
    int kind;           // ContaCorrente
    const char *tipo;
    YearSplit split;
    int yearFrom;       // inclusive, when split is not None
    int yearTo;
    const char *value;  // "A": names separated by ','; else the fragment
};

// Rows of every plan state but MT and PI, and the default row.
std::span<const ContaCorrenteRow> ContaCorrenteRows();
// Rows of MT (tables "MT2015" and "MT") and PI (table "PI").
std::span<const ContaCorrenteRow> ContaCorrenteRowsMTPI();

// The answer for a plan state and fiscal-year text. The year text is read as
// an integer only where the table splits by year; a text that is not one then
// raises EConvertError.
QVariant CamposContaCorrente(const QString &ufPlano, const QString &exercicio,
                             int ContaCorrente, const QString &tipo);
QVariant CamposContaCorrenteMT(const QString &exercicio, int ContaCorrente, const QString &tipo);
QVariant CamposContaCorrentePI(const QString &exercicio, int ContaCorrente, const QString &tipo);

// The platform's text-to-integer reading: leading blanks, a sign and digits;
// anything else raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const QString &text);

} // namespace pcasp
