/*
 * Converts db::Value cells between their stored kind and the kinds callers ask for, and reads and
 * writes their text forms. Exact decimals stay scaled 64-bit integers throughout: rescale and
 * fromMagnitude do the arithmetic on unsigned magnitudes and report overflow instead of wrapping.
 * Every failed conversion ends in EConvertError, either with a "not a valid" message from
 * text::notValid or with the variant-type message of cannotConvert. The text namespace holds the
 * shared formatters and strict parsers that Value and Decimal build on.
 */
#include "db/Value.h"
#include "db/Exceptions.h"
#include "db/ValueText.h"
#include "db/Win1252.h"
#include <QLocale>
#include <cmath>
#include <limits>

namespace db {
namespace {

// kPow10 holds 10^0 through 10^18, and every scale is clamped to that range before it indexes the
// table.
constexpr int kMaxScale = 18;
constexpr uint64_t kPow10[kMaxScale + 1] = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
    100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL,
    10000000000000ULL, 100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL,
    100000000000000000ULL, 1000000000000000000ULL,
};

int clampScale(int scale) { return scale < 0 ? 0 : (scale > kMaxScale ? kMaxScale : scale); }

// The negation is done in unsigned arithmetic, so INT64_MIN yields 2^63 without signed overflow.
uint64_t magnitude(int64_t v) { return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v); }

// Signed result of a magnitude; false on overflow.
bool fromMagnitude(uint64_t m, bool negative, int64_t &out)
{
    if (negative) {
        if (m > uint64_t(std::numeric_limits<int64_t>::max()) + 1)
            return false;
        // A magnitude of exactly 2^63 exists only as INT64_MIN, and -int64_t(m) would overflow
        // there, so that case is assigned directly.
        out = m == uint64_t(std::numeric_limits<int64_t>::max()) + 1 ? std::numeric_limits<int64_t>::min()
                                                                       : -int64_t(m);
    } else {
        if (m > uint64_t(std::numeric_limits<int64_t>::max()))
            return false;
        out = int64_t(m);
    }
    return true;
}

// units scaled from one scale to another; rounds half away from zero.
bool rescale(int64_t units, int from, int to, int64_t &out)
{
    from = clampScale(from);
    to = clampScale(to);
    if (from == to) {
        out = units;
        return true;
    }
    const bool neg = units < 0;
    uint64_t m = magnitude(units);
    // Scaling up multiplies by 10^(to-from) after checking that the product fits; scaling down
    // divides and rounds on the remainder. For example, 12355 at scale 3 taken to scale 1 gives
    // 123 with remainder 55, and 110 >= 100 rounds it to 124. For -12355 the result is -124,
    // because the sign is applied again afterwards.
    if (to > from) {
        const uint64_t f = kPow10[to - from];
        if (m > std::numeric_limits<uint64_t>::max() / f)
            return false;
        m *= f;
    } else {
        const uint64_t f = kPow10[from - to];
        const uint64_t rem = m % f;
        m /= f;
        if (rem * 2 >= f)
            ++m;
    }
    return fromMagnitude(m, neg, out);
}

// The index order follows Value::Storage, so these names must change along with any change to that
// variant.
const char *typeName(const Value::Storage &s)
{
    switch (s.index()) {
    case 0: return "Null";
    case 1: return "Int64";
    case 2: return "FMTBcd";
    case 3: return "Double";
    case 4: return "String";
    case 5: return "Date";
    case 6: return "Time";
    case 7: return "DateTime";
    case 8: return "Bytes";
    case 9: return "Boolean";
    }
    return "?";
}

// Serves the kinds that a conversion has no case for. It always throws, so callers need no return
// after it.
[[noreturn]] void cannotConvert(const Value::Storage &s, const char *to)
{
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(QLatin1String(typeName(s)), QLatin1String(to)));
}

} // namespace

// ---------------------------------------------------------------- text forms
namespace text {

QString notValid(const QString &text, const char *what)
{
    return QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what));
}

QString formatDate(QDate d)
{
    if (!d.isValid())
        return QString();
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    // Years outside 0..9999, such as negative ones, take the slower arg path, because the fixed
    // ten-character layout below assumes a four-digit year.
    if (ano < 0 || ano > 9999)
        return QStringLiteral("%1/%2/%3")
            .arg(dia, 2, 10, QChar('0'))
            .arg(mes, 2, 10, QChar('0'))
            .arg(ano, 4, 10, QChar('0'));
    // Filled by hand: every date of a remittance file passes here.
    QString s(10, Qt::Uninitialized);
    QChar *p = s.data();
    // digitos writes n digits from right to left and then moves p past them, so 5 March 2024
    // becomes "05/03/2024".
    auto digitos = [&p](int v, int n) {
        for (int i = n - 1; i >= 0; --i, v /= 10)
            p[i] = QChar(u'0' + v % 10);
        p += n;
    };
    digitos(dia, 2);
    *p++ = u'/';
    digitos(mes, 2);
    *p++ = u'/';
    digitos(ano, 4);
    return s;
}

QString formatTime(QTime t)
{
    // Milliseconds are not shown, and an invalid time gives an empty string.
    if (!t.isValid())
        return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QChar('0'))
        .arg(t.minute(), 2, 10, QChar('0'))
        .arg(t.second(), 2, 10, QChar('0'));
}

QString formatDateTime(QDate d, QTime t)
{
    if (!d.isValid())
        return QString();
    // The time is left out when it is invalid or under one second, so 00:00:00.500 prints as the
    // date alone.
    if (!t.isValid() || t.msecsSinceStartOfDay() < 1000)
        return formatDate(d);
    return formatDate(d) + QChar(' ') + formatTime(t);
}

QString formatDouble(double v, QChar sep)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const double a = std::fabs(v);
    QString s;
    // Zero and magnitudes from 1e-5 up to but not including 1e15 print in plain notation with the
    // shortest digits that round-trip. Everything else uses exponent form, which is rewritten
    // below.
    if (a == 0.0 || (a >= 1e-5 && a < 1e15)) {
        s = QString::number(v, 'f', QLocale::FloatingPointShortest);
    } else {
        s = QString::number(v, 'g', QLocale::FloatingPointShortest);
        // "1e+20" -> "1E20", "1e-05" -> "1E-5"
        const qsizetype e = s.indexOf(QChar('e'));
        if (e >= 0) {
            QString mant = s.left(e);
            QString exp = s.mid(e + 1);
            bool neg = exp.startsWith(QChar('-'));
            if (exp.startsWith(QChar('+')) || neg)
                exp.remove(0, 1);
            while (exp.size() > 1 && exp.startsWith(QChar('0')))
                exp.remove(0, 1);
            s = mant + QChar('E') + (neg ? QStringLiteral("-") : QString()) + exp;
        }
    }
    // The separator is swapped last, so the default ',' gives "1,5" for 1.5.
    if (sep != QChar('.'))
        s.replace(QChar('.'), sep);
    return s;
}

bool parseInt64(QStringView s, int64_t &out)
{
    s = s.trimmed();
    qsizetype i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        neg = s[i++] == u'-';
    // An empty string or a lone sign is rejected here.
    if (i >= s.size())
        return false;
    // The magnitude is built unsigned and checked before each multiply, and then fromMagnitude
    // applies the sign. As a result "-9223372036854775808" is accepted while "9223372036854775808"
    // fails.
    uint64_t m = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        const uint64_t d = c - u'0';
        if (m > (std::numeric_limits<uint64_t>::max() - d) / 10)
            return false;
        m = m * 10 + d;
    }
    return fromMagnitude(m, neg, out);
}

bool parseDouble(QStringView s, double &out)
{
    s = s.trimmed();
    if (s.isEmpty())
        return false;
    QByteArray b;
    b.reserve(s.size());
    int seps = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u'.') {
            if (++seps > 1)
                return false;
            b.append('.');
        } else if ((u >= u'0' && u <= u'9') || u == u'-' || u == u'+' || u == u'e' || u == u'E') {
            b.append(char(u));
        } else {
            return false;
        }
    }
    bool ok = false;
    const double v = QByteArray(b).toDouble(&ok);
    if (!ok)
        return false;
    out = v;
    return true;
}

namespace {
bool digits(QStringView s, int &out)
{
    // At most nine digits are allowed, so v stays below 10^9 and fits an int; empty text is
    // rejected.
    if (s.isEmpty() || s.size() > 9)
        return false;
    int v = 0;
    for (QChar c : s) {
        if (c < QChar('0') || c > QChar('9'))
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    out = v;
    return true;
}
} // namespace

bool parseDate(QStringView s, QDate &out)
{
    s = s.trimmed();
    int d = 0, m = 0, y = 0;
    // The ISO form needs exactly ten characters, with '-' at positions 4 and 7.
    if (s.size() == 10 && s[4] == u'-' && s[7] == u'-') {
        if (!digits(s.mid(0, 4), y) || !digits(s.mid(5, 2), m) || !digits(s.mid(8, 2), d))
            return false;
    } else {
        // Otherwise the text is read as day/month/year. Day and month take one or two digits and
        // the year two or four; any further slash falls into the year part and fails digits.
        const qsizetype a = s.indexOf(u'/');
        const qsizetype b = a < 0 ? -1 : s.indexOf(u'/', a + 1);
        if (a <= 0 || b < 0)
            return false;
        const QStringView ys = s.mid(b + 1);
        if (!digits(s.mid(0, a), d) || !digits(s.mid(a + 1, b - a - 1), m) || !digits(ys, y))
            return false;
        if (a > 2 || b - a - 1 > 2 || (ys.size() != 2 && ys.size() != 4))
            return false;
        // Two-digit years pivot at 50: "01/02/49" is read as 2049 and "01/02/50" as 1950.
        if (ys.size() == 2)
            y += y < 50 ? 2000 : 1900;
    }
    // QDate's validity check rejects impossible days such as 31/02.
    const QDate r(y, m, d);
    if (!r.isValid())
        return false;
    out = r;
    return true;
}

bool parseTime(QStringView s, QTime &out)
{
    s = s.trimmed();
    int h = 0, mi = 0, sec = 0, ms = 0;
    const qsizetype a = s.indexOf(u':');
    // Hours must be digits before the first colon. Their range, like that of minutes and seconds,
    // is checked only by QTime's validity below.
    if (a <= 0)
        return false;
    const qsizetype b = s.indexOf(u':', a + 1);
    if (!digits(s.mid(0, a), h))
        return false;
    // "hh:mm" has no seconds part, so the seconds stay 0.
    if (b < 0) {
        if (!digits(s.mid(a + 1), mi))
            return false;
    } else {
        if (!digits(s.mid(a + 1, b - a - 1), mi))
            return false;
        QStringView rest = s.mid(b + 1);
        const qsizetype dot = rest.indexOf(u'.');
        if (dot >= 0) {
            QStringView frac = rest.mid(dot + 1);
            if (frac.size() > 3 || !digits(frac, ms))
                return false;
            // The fraction is padded on the right to milliseconds: ".5" gives 500 and ".05" gives
            // 50.
            for (qsizetype k = frac.size(); k < 3; ++k)
                ms *= 10;
            rest = rest.left(dot);
        }
        if (!digits(rest, sec))
            return false;
    }
    const QTime r(h, mi, sec, ms);
    if (!r.isValid())
        return false;
    out = r;
    return true;
}

bool parseDateTime(QStringView s, QDate &d, QTime &t)
{
    s = s.trimmed();
    const qsizetype sp = s.indexOf(u' ');
    // Without a space the text may be a date, which gets midnight, or a time alone, which is
    // placed on the fixed date 1899-12-30 that toDateTime also uses.
    if (sp < 0) {
        if (parseDate(s, d)) {
            t = QTime(0, 0);
            return true;
        }
        if (parseTime(s, t)) {
            d = QDate(1899, 12, 30);
            return true;
        }
        return false;
    }
    // With a space, the text is split at the first space and both halves must parse.
    return parseDate(s.left(sp), d) && parseTime(s.mid(sp + 1), t);
}

bool parseBool(QStringView s, bool &out)
{
    s = s.trimmed();
    // The word forms ignore case, while the digits 1 and 0 are the only numeric forms.
    if (s.compare(u"true", Qt::CaseInsensitive) == 0 || s.compare(u"t", Qt::CaseInsensitive) == 0 || s == u"1") {
        out = true;
        return true;
    }
    if (s.compare(u"false", Qt::CaseInsensitive) == 0 || s.compare(u"f", Qt::CaseInsensitive) == 0 || s == u"0") {
        out = false;
        return true;
    }
    return false;
}

QDate keyDate(int64_t k)
{
    // C++ division truncates toward zero, so negative keys need the day stepped down: k = -1 gives
    // day -1 instead of day 0.
    int64_t day = k / 86400000LL;
    if (k % 86400000LL < 0)
        --day;
    return QDate::fromJulianDay(day);
}

QTime keyTime(int64_t k)
{
    // A negative remainder is wrapped into the day, so k = -1 gives 86399999 ms, which is
    // 23:59:59.999. Together with keyDate this undoes dateTimeKey.
    int64_t ms = k % 86400000LL;
    if (ms < 0)
        ms += 86400000LL;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

} // namespace text

// ---------------------------------------------------------------- Decimal

QString Decimal::toString(QChar decimalSeparator) const
{
    const int sc = clampScale(scale);
    const uint64_t m = magnitude(units);
    const uint64_t p = kPow10[sc];
    QString s;
    // The sign is written by hand because the integer part m / p loses it: units -5 at scale 2
    // gives "0" from the division and "-0,05" in the end.
    if (units < 0 && m != 0)
        s.append(QChar('-'));
    s.append(QString::number(m / p));
    if (sc > 0) {
        // The fraction is padded on the left to scale digits, and then its trailing zeros are
        // trimmed. Units 123450 at scale 2 give "50", trimmed to "5", for "1234,5"; a fraction
        // that is all zeros drops the separator as well.
        QString frac = QString::number(m % p).rightJustified(sc, QChar('0'));
        qsizetype n = frac.size();
        while (n > 0 && frac.at(n - 1) == QChar('0'))
            --n;
        if (n > 0) {
            s.append(decimalSeparator);
            s.append(QStringView(frac).left(n));
        }
    }
    return s;
}

QString Decimal::toFixedString() const
{
    const int sc = clampScale(scale);
    const uint64_t m = magnitude(units);
    const uint64_t p = kPow10[sc];
    QString s;
    if (units < 0 && m != 0)
        s.append(QChar('-'));
    s.append(QString::number(m / p));
    if (sc > 0) {
        s.append(QChar('.'));
        // Every decimal is kept here: units 5 at scale 2 give "0.05", and units 1000 at scale 2
        // give "10.00".
        s.append(QString::number(m % p).rightJustified(sc, QChar('0')));
    }
    return s;
}

double Decimal::toDouble() const
{
    return double(units) / double(kPow10[clampScale(scale)]);
}

Decimal Decimal::parse(const QString &text, int scale)
{
    const int sc = clampScale(scale);
    const QStringView s = QStringView(text).trimmed();
    qsizetype i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        neg = s[i++] == u'-';
    uint64_t m = 0;
    int fracDigits = 0;
    int nDigits = 0;
    bool sep = false;
    bool roundUp = false;
    // An empty text or a lone sign starts with ok false.
    bool ok = i < s.size();
    for (; ok && i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u',' || c == u'.') {
            // A second separator clears ok, and the loop condition then ends the walk.
            if (sep)
                ok = false;
            sep = true;
            continue;
        }
        if (c < u'0' || c > u'9') {
            ok = false;
            break;
        }
        ++nDigits;
        const uint64_t d = c - u'0';
        if (sep && fracDigits >= sc) {
            // Beyond the scale: only the first dropped digit decides rounding.
            if (fracDigits == sc)
                roundUp = d >= 5;
            ++fracDigits;
            continue;
        }
        // Digits are accumulated unsigned, with an overflow check before each step, so an
        // over-long integer part fails instead of wrapping.
        if (m > (std::numeric_limits<uint64_t>::max() - d) / 10) {
            ok = false;
            break;
        }
        m = m * 10 + d;
        if (sep)
            ++fracDigits;
    }
    if (ok && nDigits == 0)
        ok = false;
    if (ok) {
        // Missing decimals are made up by multiplying: "1,5" at scale 2 reads m = 15 with one
        // fraction digit and becomes 150.
        for (int k = std::min(fracDigits, sc); k < sc; ++k) {
            if (m > std::numeric_limits<uint64_t>::max() / 10) {
                ok = false;
                break;
            }
            m *= 10;
        }
    }
    // Rounding works on the magnitude before the sign. For "1,235" at scale 2, m stays 123, the
    // dropped 5 sets roundUp, and the result is 124; "-1,235" gives -124.
    if (ok && roundUp)
        ++m;
    int64_t u = 0;
    // Every failure, including one of range, reports the text as not a valid floating point value.
    if (!ok || !fromMagnitude(m, neg, u))
        throw EConvertError(text::notValid(text, "floating point value"));
    return Decimal{u, sc};
}

bool Decimal::operator==(const Decimal &o) const
{
    return compare(o) == 0;
}

int Decimal::compare(const Decimal &o) const
{
    const int a = clampScale(scale), b = clampScale(o.scale);
    if (a == b)
        return units < o.units ? -1 : (units > o.units ? 1 : 0);
    // Integer parts first, then fractions brought to 18 digits.
    const int64_t ia = units / int64_t(kPow10[a]), ib = o.units / int64_t(kPow10[b]);
    if (ia != ib)
        return ia < ib ? -1 : 1;
    // Each remainder is below 10^scale, so multiplying it by 10^(18 - scale) stays below 10^18 and
    // fits int64_t. For example, 1,5 (15 at scale 1) and 1,50 (150 at scale 2) both have integer
    // part 1 and fraction 5x10^17, so they compare equal, which operator== relies on.
    const int64_t fa = (units % int64_t(kPow10[a])) * int64_t(kPow10[kMaxScale - a]);
    const int64_t fb = (o.units % int64_t(kPow10[b])) * int64_t(kPow10[kMaxScale - b]);
    return fa < fb ? -1 : (fa > fb ? 1 : 0);
}

// ---------------------------------------------------------------- Value

QString Value::toString() const
{
    // The case numbers are the variant indexes of Value::Storage, and the other conversions below
    // use the same numbering.
    switch (m_v.index()) {
    case 0: return QString();
    case 1: return QString::number(std::get<int64_t>(m_v));
    case 2: return std::get<Decimal>(m_v).toString();
    case 3: return text::formatDouble(std::get<double>(m_v));
    case 4: return std::get<QString>(m_v);
    case 5: return text::formatDate(std::get<QDate>(m_v));
    case 6: return text::formatTime(std::get<QTime>(m_v));
    case 7: {
        const QDateTime &dt = std::get<QDateTime>(m_v);
        return text::formatDateTime(dt.date(), dt.time());
    }
    // A byte array is read as WIN1252 text, one character per byte.
    case 8: return win1252::decode(std::get<QByteArray>(m_v));
    case 9: return std::get<bool>(m_v) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

int64_t Value::toInt64() const
{
    switch (m_v.index()) {
    case 0: return 0;
    case 1: return std::get<int64_t>(m_v);
    case 2: {
        const Decimal &d = std::get<Decimal>(m_v);
        int64_t r = 0;
        // Decimals are rounded to whole units, half away from zero: 2,5 becomes 3 and -2,5 becomes
        // -3.
        rescale(d.units, d.scale, 0, r);
        return r;
    }
    case 3: {
        const double v = std::get<double>(m_v);
        // Doubles that are not finite, or whose magnitude is at least 9.2e18, are rejected before
        // llround sees them.
        if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
            throw EConvertError(text::notValid(text::formatDouble(v), "integer value"));
        return int64_t(std::llround(v));
    }
    case 4: {
        const QString &s = std::get<QString>(m_v);
        int64_t r = 0;
        if (!text::parseInt64(s, r))
            throw EConvertError(text::notValid(s, "integer value"));
        return r;
    }
    case 9: return std::get<bool>(m_v) ? 1 : 0;
    }
    // Dates, times, timestamps and byte arrays have no integer form and end in cannotConvert.
    cannotConvert(m_v, "Int64");
}

double Value::toDouble() const
{
    switch (m_v.index()) {
    case 0: return 0.0;
    case 1: return double(std::get<int64_t>(m_v));
    case 2: return std::get<Decimal>(m_v).toDouble();
    case 3: return std::get<double>(m_v);
    case 4: {
        const QString &s = std::get<QString>(m_v);
        double r = 0;
        if (!text::parseDouble(s, r))
            throw EConvertError(text::notValid(s, "floating point value"));
        return r;
    }
    // Booleans convert to 1.0 or 0.0, while temporal and byte values throw.
    case 9: return std::get<bool>(m_v) ? 1.0 : 0.0;
    }
    cannotConvert(m_v, "Double");
}

Decimal Value::toDecimal(int scale) const
{
    // The scale is clamped first, so a request for 25 decimals returns a Decimal with scale 18.
    scale = clampScale(scale);
    switch (m_v.index()) {
    case 0: return Decimal{0, scale};
    case 1: {
        int64_t r = 0;
        // Integers are scaled up with an overflow check, so 5 at scale 2 becomes 500 units.
        if (!rescale(std::get<int64_t>(m_v), 0, scale, r))
            throw EConvertError(text::notValid(toString(), "BCD value"));
        return Decimal{r, scale};
    }
    case 2: {
        const Decimal &d = std::get<Decimal>(m_v);
        int64_t r = 0;
        if (!rescale(d.units, d.scale, scale, r))
            throw EConvertError(text::notValid(toString(), "BCD value"));
        return Decimal{r, scale};
    }
    case 3: {
        // Doubles are multiplied by 10^scale and rounded by llround: 0.125 at scale 2 gives 12.5,
        // which rounds to 13.
        const double v = std::get<double>(m_v) * double(kPow10[scale]);
        if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
            throw EConvertError(text::notValid(toString(), "BCD value"));
        return Decimal{int64_t(std::llround(v)), scale};
    }
    case 4: return Decimal::parse(std::get<QString>(m_v), scale);
    // true becomes 10^scale units, which is exactly 1 at any scale.
    case 9: return Decimal{std::get<bool>(m_v) ? int64_t(kPow10[scale]) : 0, scale};
    }
    cannotConvert(m_v, "FMTBcd");
}

QDate Value::toDate() const
{
    switch (m_v.index()) {
    case 0: return QDate();
    case 5: return std::get<QDate>(m_v);
    case 7: return std::get<QDateTime>(m_v).date();
    case 4: {
        const QString &s = std::get<QString>(m_v);
        QDate d;
        QTime t;
        // A plain date is tried first. The date-and-time parse runs only when the text contains a
        // space, so a time alone, which parseDateTime would place on 1899-12-30, is not taken as a
        // date.
        if (text::parseDate(s, d))
            return d;
        if (s.trimmed().contains(QChar(' ')) && text::parseDateTime(s, d, t))
            return d;
        throw EConvertError(text::notValid(s, "date"));
    }
    }
    cannotConvert(m_v, "Date");
}

QDateTime Value::toDateTime() const
{
    switch (m_v.index()) {
    case 0: return QDateTime();
    // Results are built in UTC. A date alone gets midnight and a time alone gets the fixed date
    // 1899-12-30, matching parseDateTime.
    case 5: return QDateTime(std::get<QDate>(m_v), QTime(0, 0), Qt::UTC);
    case 6: return QDateTime(QDate(1899, 12, 30), std::get<QTime>(m_v), Qt::UTC);
    case 7: return std::get<QDateTime>(m_v);
    case 4: {
        const QString &s = std::get<QString>(m_v);
        QDate d;
        QTime t;
        if (!text::parseDateTime(s, d, t))
            throw EConvertError(text::notValid(s, "date and time"));
        return QDateTime(d, t, Qt::UTC);
    }
    }
    cannotConvert(m_v, "DateTime");
}

} // namespace db
