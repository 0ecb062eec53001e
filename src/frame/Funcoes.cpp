#include "Funcoes.h"
#include "db/Exceptions.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <array>

namespace {

inline bool isDigitChar(char16_t c) { return c >= u'0' && c <= u'9'; }

// What a trim removes at both ends: blanks and control characters.
inline bool isTrimmed(char16_t c) { return c <= u' '; }

// A character outside the Basic Multilingual Plane takes two UTF-16 units but
// would be one '?' in the Windows-1252 file; each unit is written as '?' so the
// field keeps its width in the file (a pair cut at the width included).
inline char16_t keepWidth(char16_t c) { return QChar::isSurrogate(c) ? u'?' : c; }

// constData, not utf16: utf16 copies a literal to add its terminator.
inline const char16_t *chars(const QString &s) { return reinterpret_cast<const char16_t *>(s.constData()); }
inline char16_t *chars(QString &s) { return reinterpret_cast<char16_t *>(s.data()); }

// Character maps of the text kinds over the Latin-1 range; characters above
// it are never changed.
using CharMap = std::array<char16_t, 256>;

constexpr CharMap identityMap()
{
    CharMap m{};
    for (int i = 0; i < 256; ++i)
        m[i] = char16_t(i);
    return m;
}

// A control character (line breaks, TAB, NUL, DEL) would split the record
// line or carry bytes the court's reader refuses: every field holds a blank
// in its place. The C1 range is where the five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are read; the defined bytes of
// 0x80-0x9F are read as other characters.
constexpr bool isControl(char16_t c) { return c < 32 || (c >= 127 && c <= 159); }

// The value with each control character written as a blank; the same text
// (no copy) when it holds none.
QString semControle(const QString &campo)
{
    const char16_t *p = chars(campo);
    const qsizetype n = campo.size();
    qsizetype i = 0;
    while (i < n && !isControl(p[i]))
        ++i;
    if (i == n)
        return campo;
    QString r = campo;
    char16_t *o = reinterpret_cast<char16_t *>(r.data());
    for (; i < n; ++i) {
        if (isControl(o[i]))
            o[i] = u' ';
    }
    return r;
}

constexpr CharMap makeTextMap()
{
    CharMap m = identityMap();
    for (int i = 0; i < 256; ++i)
        if (isControl(char16_t(i)))
            m[i] = u' ';
    return m;
}

// Free text: accents folded to plain letters, "&" to a blank, "\" to "/".
constexpr CharMap makeFoldMap()
{
    CharMap m = makeTextMap();
    auto set = [&m](int from, int to, char16_t c) {
        for (int i = from; i <= to; ++i)
            m[i] = c;
    };
    set(0xC0, 0xC4, u'A');
    set(0xE0, 0xE4, u'a');
    set(0xC7, 0xC7, u'C');
    set(0xE7, 0xE7, u'c');
    set(0xC8, 0xCB, u'E');
    set(0xE8, 0xEB, u'e');
    set(0xCC, 0xCF, u'I');
    set(0xEC, 0xEF, u'i');
    set(0xD1, 0xD1, u'N');
    set(0xF1, 0xF1, u'n');
    set(0xD2, 0xD6, u'O');
    set(0xF2, 0xF6, u'o');
    set(0xD9, 0xDC, u'U');
    set(0xF9, 0xFC, u'u');
    m[u'&'] = u' ';
    m[u'\\'] = u'/';
    return m;
}

constexpr CharMap kTextMap = makeTextMap();
constexpr CharMap kFoldMap = makeFoldMap();

// Kinds "C" and "S": mapped, blank-filled and cut to the width.
QString fieldText(const QString &campo, int tamanho, const CharMap &map)
{
    if (tamanho <= 0)
        return QString();
    QString r(tamanho, Qt::Uninitialized);
    char16_t *out = chars(r);
    const char16_t *in = chars(campo);
    const qsizetype n = std::min<qsizetype>(campo.size(), tamanho);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        out[i] = c < 256 ? map[c] : keepWidth(c);
    }
    for (qsizetype i = n; i < tamanho; ++i)
        out[i] = u' ';
    return r;
}

// A control character counts as the blank it stands for.
inline bool droppedFromCode(char16_t c)
{
    return c == u' ' || isControl(c) || c == u'.' || c == u'/' || c == u'x' || c == u'X' || c == u'-';
}

// Kinds "I" and "N": separators removed, the first `tamanho` characters kept
// and zero-filled on the left.
QString fieldCode(const QString &campo, int tamanho)
{
    if (tamanho <= 0)
        return QString();
    const char16_t *in = chars(campo);
    const qsizetype n = campo.size();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < n && kept < tamanho; ++i)
        kept += !droppedFromCode(in[i]);

    QString r(tamanho, Qt::Uninitialized);
    char16_t *out = chars(r);
    const qsizetype fill = tamanho - kept;
    for (qsizetype i = 0; i < fill; ++i)
        out[i] = u'0';
    char16_t *o = out + fill;
    char16_t *end = out + tamanho;
    for (qsizetype i = 0; o < end; ++i) {
        if (!droppedFromCode(in[i]))
            *o++ = keepWidth(in[i]);
    }
    return r;
}

[[noreturn]] void invalidDate(const QString &campo)
{
    throw EConvertError(MensagemDataInvalida(campo));
}

[[noreturn]] void invalidFloat(const QString &campo)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(campo));
}

// Reads 1 to `maxDigits` digits at `i`.
bool readNumber(const char16_t *p, qsizetype e, qsizetype &i, int maxDigits, int &value)
{
    int count = 0;
    value = 0;
    while (i < e && count < maxDigits && isDigitChar(p[i])) {
        value = value * 10 + (p[i] - u'0');
        ++i;
        ++count;
    }
    return count > 0 && !(i < e && isDigitChar(p[i]));
}

// Kind "D": "dd/mm/yyyy", optionally followed by a time of day, as "YYYYMMDD".
QString fieldDate(const QString &campo)
{
    const char16_t *p = chars(campo);
    qsizetype b = 0, e = campo.size();
    while (b < e && isTrimmed(p[b]))
        ++b;
    while (e > b && isTrimmed(p[e - 1]))
        --e;
    if (b == e)
        return QStringLiteral("00000000");

    int d = 0, m = 0, y = 0;
    qsizetype i = b;
    if (!readNumber(p, e, i, 2, d) || i >= e || p[i++] != u'/')
        invalidDate(campo);
    if (!readNumber(p, e, i, 2, m) || i >= e || p[i++] != u'/')
        invalidDate(campo);
    const qsizetype yearStart = i;
    if (!readNumber(p, e, i, 4, y) || i - yearStart != 4 || y < 1 || !QDate::isValid(y, m, d))
        invalidDate(campo);
    if (i < e) {
        // A timestamp's text: the date, blanks, then hh:mm[:ss[.zzz]].
        if (p[i] != u' ')
            invalidDate(campo);
        while (i < e && p[i] == u' ')
            ++i;
        int h = 0, mi = 0, s = 0, ms = 0;
        if (!readNumber(p, e, i, 2, h) || h > 23 || i >= e || p[i++] != u':'
            || !readNumber(p, e, i, 2, mi) || mi > 59)
            invalidDate(campo);
        if (i < e && p[i] == u':') {
            ++i;
            if (!readNumber(p, e, i, 2, s) || s > 59)
                invalidDate(campo);
            if (i < e && (p[i] == u'.' || p[i] == u',')) {
                ++i;
                if (!readNumber(p, e, i, 3, ms))
                    invalidDate(campo);
            }
        }
        if (i != e)
            invalidDate(campo);
    }

    QString r(8, Qt::Uninitialized);
    char16_t *o = chars(r);
    o[0] = char16_t(u'0' + y / 1000);
    o[1] = char16_t(u'0' + y / 100 % 10);
    o[2] = char16_t(u'0' + y / 10 % 10);
    o[3] = char16_t(u'0' + y % 10);
    o[4] = char16_t(u'0' + m / 10);
    o[5] = char16_t(u'0' + m % 10);
    o[6] = char16_t(u'0' + d / 10);
    o[7] = char16_t(u'0' + d % 10);
    return r;
}

using Digits = QVarLengthArray<char, 48>;

// A decimal number as digits × 10^exp10, the digits without leading zeros
// (none at all for zero).
struct Amount {
    bool minus = false;
    Digits digits;
    int exp10 = 0;
};

// Reads [+|-]digits[,digits][(e|E)[+|-]digits] with at least one digit
// before the exponent, as the amounts' text comes (decimal comma, no
// thousands separator).
bool readAmount(const char16_t *p, qsizetype n, Amount &a)
{
    a.minus = false;
    a.digits.clear();
    a.exp10 = 0;
    qsizetype i = 0;
    if (i < n && (p[i] == u'+' || p[i] == u'-'))
        a.minus = p[i++] == u'-';
    int mantissa = 0;
    int decimals = 0;
    for (; i < n && isDigitChar(p[i]); ++i, ++mantissa) {
        if (!a.digits.isEmpty() || p[i] != u'0')
            a.digits.append(char(p[i]));
    }
    if (i < n && p[i] == u',') {
        for (++i; i < n && isDigitChar(p[i]); ++i, ++mantissa, ++decimals) {
            if (!a.digits.isEmpty() || p[i] != u'0')
                a.digits.append(char(p[i]));
        }
    }
    if (mantissa == 0)
        return false;
    int exponent = 0;
    if (i < n && (p[i] == u'e' || p[i] == u'E')) {
        ++i;
        bool negExp = false;
        if (i < n && (p[i] == u'+' || p[i] == u'-'))
            negExp = p[i++] == u'-';
        const qsizetype start = i;
        for (; i < n && isDigitChar(p[i]); ++i)
            exponent = std::min(exponent * 10 + (p[i] - u'0'), 1000000);
        if (i == start)
            return false;
        if (negExp)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    a.exp10 = exponent - decimals;
    return true;
}

// Adds one unit to the last digit.
void increment(Digits &d)
{
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        if (d[i] != '9') {
            ++d[i];
            return;
        }
        d[i] = '0';
    }
    d.insert(d.cbegin(), '1');
}

[[noreturn]] void amountTooWide(const QString &campo, int tamanho)
{
    throw EConvertError(QStringLiteral("O valor '%1' não cabe no campo de %2 posições.")
                            .arg(campo).arg(tamanho));
}

// Kind "V": the amount with two decimals and ".", zero-filled on the left,
// "-" in place of the first filling zero when negative. The arithmetic is
// exact: four decimals rounded half-even, then two rounded half-up.
QString fieldAmount(const QString &campo, int tamanho)
{
    Amount a;
    bool negative = false;
    if (!campo.isEmpty()) {
        const char16_t *p = chars(campo);
        qsizetype b = 0, e = campo.size();
        while (b < e && p[b] == u' ')
            ++b;
        while (e > b && p[e - 1] == u' ')
            --e;
        if (!readAmount(p + b, e - b, a))
            invalidFloat(campo);
        if (a.minus && !a.digits.isEmpty()) {
            // The magnitude is read again from at most 16 characters after the sign.
            negative = true;
            if (!readAmount(p + b + 1, std::min<qsizetype>(16, e - b - 1), a))
                invalidFloat(campo);
        }
    }

    // Integer digits before any rounding: too many cannot fit, whatever the carry.
    const qsizetype intDigits = a.digits.size() + a.exp10;
    if (intDigits > 0 && intDigits + 3 > tamanho)
        amountTooWide(campo, tamanho);

    // Units of 0.0001, rounded half to even.
    Digits units;
    const int shift = a.exp10 + 4;
    if (shift >= 0) {
        if (!a.digits.isEmpty()) {
            units = a.digits;
            for (int i = 0; i < shift; ++i)
                units.append('0');
        }
    } else {
        const qsizetype drop = -qsizetype(shift);
        const qsizetype n = a.digits.size();
        const qsizetype keep = n > drop ? n - drop : 0;
        units.append(a.digits.constData(), keep);
        char first = '0';
        qsizetype restFrom = keep;
        if (drop <= n) {
            first = a.digits[keep];
            restFrom = keep + 1;
        }
        bool restNonZero = false;
        for (qsizetype i = restFrom; i < n && !restNonZero; ++i)
            restNonZero = a.digits[i] != '0';
        const bool lastOdd = keep > 0 && ((units[keep - 1] - '0') & 1);
        if (first > '5' || (first == '5' && (restNonZero || lastOdd)))
            increment(units);
    }

    // Cents, rounded half up.
    bool up = units.size() >= 2 && units[units.size() - 2] >= '5';
    units.resize(units.size() >= 2 ? units.size() - 2 : 0);
    if (up)
        increment(units);

    const qsizetype digits = std::max<qsizetype>(units.size(), 3);
    const qsizetype length = digits + 1;
    if (length > tamanho || (negative && length == tamanho))
        amountTooWide(campo, tamanho);

    QString r(tamanho, Qt::Uninitialized);
    char16_t *o = chars(r);
    const qsizetype fill = tamanho - length;
    for (qsizetype i = 0; i < fill; ++i)
        o[i] = u'0';
    char16_t *q = o + fill;
    const qsizetype pad = digits - units.size();
    for (qsizetype i = 0; i < digits - 2; ++i)
        *q++ = i < pad ? u'0' : char16_t(units[i - pad]);
    *q++ = u'.';
    for (qsizetype i = digits - 2; i < digits; ++i)
        *q++ = i < pad ? u'0' : char16_t(units[i - pad]);
    if (negative)
        o[0] = u'-';
    return r;
}

// Kind "NDIR": "." and "," removed, "0" appended until the trimmed text has
// the width; nothing is cut.
QString fieldDigitsRight(const QString &campo, int tamanho)
{
    QString s;
    s.reserve(std::max<qsizetype>(campo.size(), tamanho) + 1);
    for (QChar c : campo) {
        if (c != u'.' && c != u',')
            s.append(c);
    }
    const char16_t *p = chars(s);
    const qsizetype n = s.size();
    qsizetype lead = 0;
    while (lead < n && isTrimmed(p[lead]))
        ++lead;
    qsizetype trail = n;
    while (trail > lead && isTrimmed(p[trail - 1]))
        --trail;
    if (trail - lead < tamanho) {
        // Once a "0" is appended, trailing blanks are inside the text.
        s.append(u'0');
        while (s.size() - lead < tamanho)
            s.append(u'0');
    }
    return s;
}

// Kind "V5": ten integer digits and at most five decimals, neither rounded
// nor filled.
QString fieldQuantity(const QString &campo)
{
    QString s = campo;
    s.replace(u',', u'.');
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == u'.')
            return Zeroesq(s.left(i), 10) + u'.' + s.mid(i + 1, 5);
    }
    return Zeroesq(s, 10) + QStringLiteral(".00000");
}

} // namespace

QString Ret(const QString &Tipo, const QString &Campo, int Tamanho)
{
    const char16_t *t = chars(Tipo);
    switch (Tipo.size()) {
    case 1:
        switch (t[0]) {
        case u'I':
        case u'N':
            return fieldCode(Campo, Tamanho);
        case u'D':
            return fieldDate(semControle(Campo));
        case u'C':
            return fieldText(Campo, Tamanho, kFoldMap);
        case u'S':
            return fieldText(Campo, Tamanho, kTextMap);
        case u'V':
            return fieldAmount(semControle(Campo), Tamanho);
        }
        break;
    case 2:
        if (t[0] == u'V' && t[1] == u'5')
            return fieldQuantity(semControle(Campo));
        break;
    case 4:
        if (Tipo == QLatin1String("NDIR"))
            return fieldDigitsRight(semControle(Campo), Tamanho);
        break;
    }
    return semControle(Campo);
}

QString MensagemDataInvalida(const QString &Campo)
{
    return QStringLiteral("'%1' não é uma data válida.").arg(Campo);
}

QString Vazio(const QString &Campo, int Tamanho)
{
    if (Campo.size() >= Tamanho)
        return Campo;
    return Campo + QString(Tamanho - Campo.size(), u' ');
}

QString Zeroesq(const QString &Campo, int Tamanho)
{
    if (Campo.size() >= Tamanho)
        return Campo;
    return QString(Tamanho - Campo.size(), u'0') + Campo;
}

bool Empty(const QString &InString)
{
    for (QChar c : InString) {
        if (c != u' ')
            return false;
    }
    return true;
}

bool IsDigit(const QString &Campo)
{
    return !Campo.isEmpty() && QStringLiteral("0123456789").contains(Campo);
}

QString OnlyDigit(const QString &InString)
{
    return PEGA_NUMERICO(InString);
}

QString PEGA_NUMERICO(const QString &CAMPO)
{
    QString r;
    r.reserve(CAMPO.size());
    for (QChar c : CAMPO) {
        if (isDigitChar(c.unicode()))
            r.append(c);
    }
    return r;
}

QString Upper(const QString &InString)
{
    QString r = InString;
    for (QChar &c : r) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return r;
}

QString Right(const QString &InString, int NumChars)
{
    if (NumChars <= 0)
        return QString();
    return InString.right(NumChars);
}

QString StrZero(const QString &Texto, int Casas)
{
    return Right(Zeroesq(OnlyDigit(Texto), Casas), Casas);
}

QString Replic(int Qtd, QChar Carac)
{
    return Qtd > 0 ? QString(Qtd, Carac) : QString();
}

QString IifStr(bool Quest, const QString &Var1, const QString &Var2)
{
    return Quest ? Var1 : Var2;
}

QString TiraEnter(const QString &STexto)
{
    QString r = STexto;
    r.remove(u'\r');
    r.remove(u'\n');
    return r;
}

QString PegaDia(const QString &Mes, const QString &Ano)
{
    static const QString k31[] = {"01", "03", "05", "07", "08", "10", "12"};
    static const QString k30[] = {"04", "06", "09", "11"};
    for (const QString &m : k31) {
        if (Mes == m)
            return QStringLiteral("31");
    }
    for (const QString &m : k30) {
        if (Mes == m)
            return QStringLiteral("30");
    }
    if (Mes == QLatin1String("02")) {
        bool ok = false;
        const int year = Ano.toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Ano));
        return AnoBiSexto(year) ? QStringLiteral("29") : QStringLiteral("28");
    }
    return QString();
}

bool AnoBiSexto(int Year)
{
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

QString GetBuildInfo()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(LUMEQ_VERSION_MAJOR)
        .arg(LUMEQ_VERSION_MINOR)
        .arg(LUMEQ_VERSION_PATCH)
        .arg(LUMEQ_VERSION_TWEAK);
}

void ApagaArquivos(const QString &DirMask)
{
    const QFileInfo mask(DirMask);
    if (mask.fileName().isEmpty())
        return;
    QDir dir(mask.path());
    dir.setNameFilters({mask.fileName()});
    // Without QDir::Hidden and QDir::System those are left out.
    dir.setFilter(QDir::Files);
    for (const QFileInfo &f : dir.entryInfoList())
        QFile::remove(f.absoluteFilePath());
}

namespace {
// Check digit of the taxpayer numbers: 11 - (sum mod 11), 0 for 10 and 11.
int checkDigit(int sum)
{
    const int c = 11 - sum % 11;
    return c >= 10 ? 0 : c;
}

// The first `n` characters as digits; false when there are fewer or one is not a digit.
bool takeDigits(const QString &num, int n, int *d)
{
    if (num.size() < n)
        return false;
    for (int i = 0; i < n; ++i) {
        const char16_t c = num[i].unicode();
        if (!isDigitChar(c))
            return false;
        d[i] = c - u'0';
    }
    return true;
}
} // namespace

bool Cpf(const QString &Num)
{
    int d[11];
    if (!takeDigits(Num, 11, d))
        return false;
    int s1 = 0, s2 = 0;
    for (int i = 0; i < 9; ++i) {
        s1 += (10 - i) * d[i];
        s2 += (11 - i) * d[i];
    }
    const int c1 = checkDigit(s1);
    const int c2 = checkDigit(s2 + 2 * c1);
    return c1 == d[9] && c2 == d[10];
}

bool Cgc(const QString &Num)
{
    static constexpr int w1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[12] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    int d[14];
    if (!takeDigits(Num, 14, d))
        return false;
    int s1 = 0, s2 = 0;
    for (int i = 0; i < 12; ++i) {
        s1 += w1[i] * d[i];
        s2 += w2[i] * d[i];
    }
    const int c1 = checkDigit(s1);
    const int c2 = checkDigit(s2 + 2 * c1);
    return c1 == d[12] && c2 == d[13];
}

bool VALIDA_CPF_CNPJ(const QString &CAMPO)
{
    const QString digits = PEGA_NUMERICO(CAMPO);
    switch (digits.size()) {
    case 10:
    case 11:
        return Cpf(digits);
    case 13:
    case 14:
        return Cgc(digits);
    default:
        return false;
    }
}
