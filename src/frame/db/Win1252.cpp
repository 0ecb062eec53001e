#include "db/Win1252.h"

namespace win1252 {
namespace {

// Unicode of the bytes 0x80..0x9F; the five undefined bytes keep their value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Byte of a character, or -1 when the code page lacks it.
int toByte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    if (u <= 0x9F) // C1 controls: only the five that decode() produces
        return (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D) ? int(u) : -1;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

QString decode(std::string_view bytes)
{
    QString out(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar *dst = out.data();
    for (unsigned char b : bytes)
        *dst++ = QChar(char16_t((b & 0xE0) == 0x80 ? kHigh[b - 0x80] : b));
    return out;
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    for (; p != end; ++p) {
        const char16_t u = p->unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        // A surrogate pair is one character outside the code page: one '?'.
        if (QChar::isHighSurrogate(u) && p + 1 != end && (p + 1)->isLowSurrogate())
            ++p;
        const int b = toByte(u);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

bool canEncode(QChar c)
{
    return toByte(c.unicode()) >= 0;
}

bool canEncode(const QString &text)
{
    for (QChar c : text)
        if (!canEncode(c))
            return false;
    return true;
}

} // namespace win1252
