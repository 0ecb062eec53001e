/*
 * Converts between QString and WIN1252 bytes. Bytes below 0x80 and from 0xA0 up map to the code
 * point of the same value. The range 0x80-0x9F goes through kHigh, which decode indexes directly
 * and toByte, used by encode and canEncode, searches linearly.
 */
#include "db/Win1252.h"

namespace win1252 {
namespace {

// 0x80..0x9F; the five undefined bytes keep their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Byte for a character, or -1.
inline int toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QString decode(std::string_view bytes)
{
    QString out(qsizetype(bytes.size()), Qt::Uninitialized);
    // Each byte gives exactly one UTF-16 unit, so the string is sized once to the byte count and
    // filled in place.
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    for (unsigned char b : bytes)
        *p++ = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
    return out;
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int b = toByte(c);
        if (b < 0) {
            // A character with no byte is written as '?', so encode never fails.
            b = '?';
            // One '?' for a whole surrogate pair.
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode()))
                ++i;
        }
        out.append(char(b));
    }
    return out;
}

bool canEncode(QChar c)
{
    return toByte(c.unicode()) >= 0;
}

bool canEncode(const QString &text)
{
    // An empty string passes, since it has no character that can fail.
    for (QChar c : text)
        if (toByte(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace win1252
