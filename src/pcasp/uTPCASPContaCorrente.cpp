/*
 * Answers which columns make up a current-account detail for a plan state, fiscal year, detail
 * kind and answer form, by picking a table name and filtering static rows. CamposContaCorrente
 * picks the table from kPlanStates or hands MT and PI to their own functions. lookup then narrows
 * the rows by kind, year, form and year again, and answer turns the first row left into a string
 * list or a string. StrToInt reads the year text only where a split by year needs it.
 */
#include "pcasp/uTPCASPContaCorrente.h"
#include "db/Exceptions.h"
#include <QStringList>
#include <vector>

namespace pcasp {

// Accepts leading spaces, one optional sign and at least one digit, with nothing after them; an
// empty text, a lone sign or trailing blanks throw EConvertError. The magnitude is summed in 64
// bits and checked against the signed range, so "-2147483648" returns the smallest int while
// "2147483648" throws.
int StrToInt(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    const int firstDigit = i;
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        // Stops summing once past 2^31, so a long run of digits cannot overflow qint64; the loop
        // then ends with i short of n, which the check below rejects.
        if (value > qint64(2147483648LL))
            break;
    }
    if (i == firstDigit || i != n || value > (negative ? qint64(2147483648LL) : qint64(2147483647LL)))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return int(negative ? -value : value);
}

namespace {

// Plan states with a table of their own, in the order they are compared;
// RO and BA change table at a year (the year is read on every call).
struct PlanState {
    const char *uf;
    const char *table;
    int changeYear;            // 0: one table for every year
    const char *tableFromYear;
};

const PlanState kPlanStates[] = {
    {"QX", "QX", 0, nullptr},
    {"MG", "MG", 0, nullptr},
    {"RO", "RO", 2017, "RO2017"},
    {"MT", nullptr, 0, nullptr},
    {"PA", "PA", 0, nullptr},
    {"PB", "PB", 0, nullptr},
    {"AC", "AC", 0, nullptr},
    {"PI", nullptr, 0, nullptr},
    {"RR", "RR", 0, nullptr},
    {"PE", "PE", 0, nullptr},
    {"SP", "SP", 0, nullptr},
    {"BA", "BA", 2016, "BA2016"},
    {"PR", "PR", 0, nullptr},
};

bool inYears(const ContaCorrenteRow &r, int year)
{
    return year >= r.yearFrom && year <= r.yearTo;
}

QVariant answer(const ContaCorrenteRow &r)
{
    const QString value = QString::fromLatin1(r.value);
    // Form "A" yields a QStringList with empty parts kept, so "X,,Y" gives three entries.
    if (qstrcmp(r.tipo, "A") == 0)
        return value.split(QLatin1Char(','), Qt::KeepEmptyParts);
    return value;
}

// Kind, then year inside the kind, then form, then year inside the form.
// Nothing found is an invalid QVariant.
QVariant lookup(std::span<const ContaCorrenteRow> rows, const char *table, int kind,
                const QString &tipo, const QString &exercicio)
{
    std::vector<const ContaCorrenteRow *> ofKind;
    for (const ContaCorrenteRow &r : rows)
        if (r.kind == kind && qstrcmp(r.table, table) == 0)
            ofKind.push_back(&r);
    if (ofKind.empty())
        return {};

    // If any row of the kind splits by Kind, the year text is read and only the Kind-split rows
    // outside it are dropped; rows split by Form or not at all stay. For example, Kind rows for
    // 2015–2016 and 2017–2020 leave only the second for "2018".
    bool splitByKind = false;
    for (const ContaCorrenteRow *r : ofKind)
        splitByKind = splitByKind || r->split == YearSplit::Kind;
    if (splitByKind) {
        const int year = StrToInt(exercicio);
        std::erase_if(ofKind, [&](const ContaCorrenteRow *r) {
            return r->split == YearSplit::Kind && !inYears(*r, year);
        });
    }

    std::vector<const ContaCorrenteRow *> ofForm;
    for (const ContaCorrenteRow *r : ofKind)
        if (tipo == QLatin1String(r->tipo))
            ofForm.push_back(r);
    if (ofForm.empty())
        return {};

    // Only the first form row's split decides whether this stage filters by year; every remaining
    // row must then cover the year, and the first row left in table order is the answer.
    if (ofForm.front()->split == YearSplit::Form) {
        const int year = StrToInt(exercicio);
        std::erase_if(ofForm, [&](const ContaCorrenteRow *r) { return !inYears(*r, year); });
        if (ofForm.empty())
            return {};
    }
    return answer(*ofForm.front());
}

} // namespace

QVariant CamposContaCorrenteMT(const QString &exercicio, int ContaCorrente, const QString &tipo)
{
    // MT compares the year as text: only "2015" itself selects its table.
    const char *table = exercicio == QLatin1String("2015") ? "MT2015" : "MT";
    return lookup(ContaCorrenteRowsMTPI(), table, ContaCorrente, tipo, exercicio);
}

QVariant CamposContaCorrentePI(const QString &exercicio, int ContaCorrente, const QString &tipo)
{
    return lookup(ContaCorrenteRowsMTPI(), "PI", ContaCorrente, tipo, exercicio);
}

QVariant CamposContaCorrente(const QString &ufPlano, const QString &exercicio,
                             int ContaCorrente, const QString &tipo)
{
    for (const PlanState &s : kPlanStates) {
        if (ufPlano != QLatin1String(s.uf))
            continue;
        // MT and PI are caught before s.table is read, since their entries carry no table.
        if (qstrcmp(s.uf, "MT") == 0)
            return CamposContaCorrenteMT(exercicio, ContaCorrente, tipo);
        if (qstrcmp(s.uf, "PI") == 0)
            return CamposContaCorrentePI(exercicio, ContaCorrente, tipo);
        const char *table = s.table;
        // The year text is read here only for states with a change year; for BA, 2016 or later
        // selects BA2016 and earlier years select BA. A year that is not an integer throws
        // EConvertError here only for those states.
        if (s.changeYear != 0 && StrToInt(exercicio) >= s.changeYear)
            table = s.tableFromYear;
        return lookup(ContaCorrenteRows(), table, ContaCorrente, tipo, exercicio);
    }
    // Any other plan state: the default row, whatever the kind and the year.
    return lookup(ContaCorrenteRows(), "*", 0, tipo, exercicio);
}

} // namespace pcasp
