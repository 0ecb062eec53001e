/*
 * Holds an in-memory dataset in columns. Each field gets a Column that stores int64, double or
 * arena references, plus a null bitmap and, for text, a bitmap marking cells held as UTF-8. `view`
 * lists the storage rows that pass the filter, in index order, and the cursor `cur` is a position
 * in that list. Data arrives through BeginLoad, LoadAppendRow and LoadSet*, then EndLoad, which
 * activates the dataset and applies any index and filter. Edits go through `buf`: Edit, Insert or
 * Append fills it, Field::SetValue converts values into it, and Post writes it to storage and
 * repairs the view. Filter text is parsed into a tree and compiled into Pred objects that point
 * into `cols`; Close drops them before BeginLoad rebuilds the columns.
 */
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "db/FilterExpr.h"
#include "db/LargeAlloc.h"
#include "db/ValueText.h"
#include "db/Win1252.h"
#include <algorithm>
#include <bit>
#include <type_traits>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>

namespace db {
namespace {

// ------------------------------------------------------------------ storage

struct Release {
    // Blocks come from mem::allocate, so they are returned with mem::release rather than delete[].
    void operator()(void *p) const { mem::release(p); }
};
template <typename T>
using BlockPtr = std::unique_ptr<T[], Release>;

template <typename T>
BlockPtr<T> allocBlock(size_t n)
{
    // Blocks are raw memory with no constructors run, so only trivially copyable types are
    // allowed. Elements hold nothing until written.
    static_assert(std::is_trivially_copyable_v<T>);
    return BlockPtr<T>(static_cast<T *>(mem::allocate(n * sizeof(T))));
}

// Blocks that double in size (1K, 2K, 4K, ... elements): small datasets stay
// small, big ones get big blocks, and nothing is ever reallocated or copied.
template <typename T>
class Chunked {
public:
    static constexpr unsigned kBaseShift = 10;
    static constexpr size_t kBase = size_t(1) << kBaseShift;

    size_t size() const { return m_size; }
    // Frees every block. Indexing starts again from the first 1024-element block.
    void clear() { m_blocks.clear(); m_size = 0; m_cap = 0; }
    T &operator[](size_t i) { return at(i); }
    const T &operator[](size_t i) const { return const_cast<Chunked *>(this)->at(i); }
    void push_back(T v)
    {
        if (m_size == m_cap) {
            // The next block holds 1024 << (number of blocks) elements, the layout at() assumes.
            // After k blocks the capacity is 1024·(2^k − 1).
            const size_t n = kBase << m_blocks.size();
            m_blocks.push_back(allocBlock<T>(n));
            m_cap += n;
        }
        at(m_size++) = v;
    }
    void insert(size_t pos, T v)
    {
        // push_back grows the array by one, the tail moves up one place, and `v` lands at `pos`.
        // This costs O(size − pos) and needs pos ≤ size.
        push_back(v);
        for (size_t i = m_size - 1; i > pos; --i)
            at(i) = at(i - 1);
        at(pos) = v;
    }
    void erase(size_t pos)
    {
        // Shifts the tail down over `pos`; the last slot is simply dropped from the count.
        for (size_t i = pos; i + 1 < m_size; ++i)
            at(i) = at(i + 1);
        --m_size;
    }

private:
    T &at(size_t i)
    {
        // Offsetting by 1024 makes the position's top bit select the block. i = 0 gives p = 1024
        // (block 0, offset 0). i = 1024 gives p = 2048 (block 1, offset 0). i = 3071 gives p =
        // 4095 (block 1, offset 2047), the end of the 2048-element block 1.
        const size_t p = i + kBase;
        const unsigned hb = unsigned(std::bit_width(p)) - 1;
        return m_blocks[hb - kBaseShift][p - (size_t(1) << hb)];
    }

    std::vector<BlockPtr<T>> m_blocks;
    size_t m_size = 0;
    size_t m_cap = 0;
};

class BitVec {
public:
    size_t size() const { return m_size; }
    void clear() { m_words.clear(); m_size = 0; }
    // There is no bounds check. `i` must be below size(), or at least within the allocated words.
    bool get(size_t i) const { return (m_words[i >> 6] >> (i & 63)) & 1U; }
    void set(size_t i, bool v)
    {
        if (v)
            m_words[i >> 6] |= uint64_t(1) << (i & 63);
        else
            m_words[i >> 6] &= ~(uint64_t(1) << (i & 63));
    }
    void push_back(bool v)
    {
        // A zeroed word is added at every 64th bit, so a word always exists for the bit being set.
        if ((m_size & 63) == 0)
            m_words.push_back(0);
        set(m_size++, v);
    }
    void insert(size_t pos, bool v)
    {
        // As in Chunked, insert and erase move bits one at a time, in O(size − pos).
        push_back(v);
        for (size_t i = m_size - 1; i > pos; --i)
            set(i, get(i - 1));
        set(pos, v);
    }
    void erase(size_t pos)
    {
        for (size_t i = pos; i + 1 < m_size; ++i)
            set(i, get(i + 1));
        --m_size;
    }

private:
    std::vector<uint64_t> m_words;
    size_t m_size = 0;
};

// Byte arena for the texts of one column. A reference packs the length (22
// bits), the offset in its chunk (22 bits) and the chunk (20 bits); long
// texts live apart, with the length field all ones and their index above.
class Arena {
public:
    // Reference layout: bits 0–21 hold the length, 22–43 the offset in the chunk, and 44–63 the
    // chunk. A length of all ones marks a long text whose m_big index sits from bit 22 up.
    static constexpr uint64_t kLenBits = 22;
    static constexpr uint64_t kBig = (uint64_t(1) << kLenBits) - 1;
    // Chunks stop growing at 4 MiB, so every offset fits the 22-bit field.
    static constexpr size_t kMaxChunk = size_t(1) << 22;
    // Texts of 64 KiB or more live in their own QByteArray, so a short length always fits below
    // the all-ones marker.
    static constexpr size_t kBigText = 64 * 1024;

    void clear()
    {
        m_chunks.clear();
        m_big.clear();
        m_used = 0;
        m_cap = 0;
    }

    uint64_t add(const char *p, size_t n)
    {
        // An empty text gets reference 0, the same value null cells hold. get() returns an empty
        // view for it without touching a chunk.
        if (n == 0)
            return 0;
        if (n >= kBigText) {
            m_big.emplace_back(p, qsizetype(n));
            return kBig | (uint64_t(m_big.size() - 1) << kLenBits);
        }
        // When the current chunk lacks room, a new one is started and the unused tail of the old
        // one is left. Sizes go 4096, 8192, … up to 4 MiB, doubled further only to fit `n`, e.g.
        // 20 000 bytes with a fresh first chunk get 32 768.
        if (m_chunks.empty() || m_cap - m_used < n) {
            size_t cap = m_chunks.empty() ? 4096 : std::min(m_cap * 2, kMaxChunk);
            while (cap < n)
                cap *= 2;
            m_chunks.push_back(allocBlock<char>(cap));
            m_cap = cap;
            m_used = 0;
        }
        std::memcpy(m_chunks.back().get() + m_used, p, n);
        // For example, 5 bytes at offset 100 in chunk 2 give 5 | 100<<22 | 2<<44.
        const uint64_t ref = uint64_t(n) | (uint64_t(m_used) << kLenBits) | (uint64_t(m_chunks.size() - 1) << 44);
        // Bytes are only ever appended. A cell that is set again points at new bytes, and the old
        // ones stay until clear().
        m_used += n;
        return ref;
    }

    std::string_view get(uint64_t ref) const
    {
        // The length field alone decides whether the text lives in a chunk or in m_big.
        const uint64_t len = ref & kBig;
        if (len == kBig) {
            const QByteArray &b = m_big[size_t(ref >> kLenBits)];
            return std::string_view(b.constData(), size_t(b.size()));
        }
        if (len == 0)
            return std::string_view();
        const uint64_t off = (ref >> kLenBits) & kBig;
        return std::string_view(m_chunks[size_t(ref >> 44)].get() + off, size_t(len));
    }

private:
    std::vector<BlockPtr<char>> m_chunks;
    std::vector<QByteArray> m_big;
    size_t m_used = 0;
    size_t m_cap = 0;
};

// How a column stores its cells physically, independent of the field's logical type.
enum class Kind { Int, Dbl, Text, Bytes };

Kind kindOf(FieldType t)
{
    switch (t) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: return Kind::Text;
    case FieldType::Blob: return Kind::Bytes;
    case FieldType::Float: return Kind::Dbl;
    // Integers, BCD, dates, times, timestamps and Booleans all share the int64 array.
    default: return Kind::Int;
    }
}

bool isIntegerType(FieldType t)
{
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt;
}

// Only the arrays for its kind are filled. `nulls`, and `utf8` for text, run parallel to them, one
// entry per stored row.
struct Column {
    explicit Column(const FieldDef &d) : kind(kindOf(d.type)), type(d.type), scale(d.scale) {}
    Kind kind;
    FieldType type;
    int scale;
    Chunked<int64_t> ints;   // Int: integers, BCD units, julian days, ms, 0/1
    Chunked<double> dbls;    // Dbl
    Chunked<uint64_t> refs;  // Text/Bytes: arena references
    BitVec nulls;
    BitVec utf8;             // Text: this cell holds UTF-8 (not encodable in 1252)
    Arena arena;

    void clear()
    {
        ints.clear();
        dbls.clear();
        refs.clear();
        nulls.clear();
        utf8.clear();
        arena.clear();
    }
    // Every array the kind uses grows together, keeping them all as long as `nulls`.
    void appendNull()
    {
        switch (kind) {
        case Kind::Int: ints.push_back(0); break;
        case Kind::Dbl: dbls.push_back(0); break;
        case Kind::Text: refs.push_back(0); utf8.push_back(false); break;
        case Kind::Bytes: refs.push_back(0); break;
        }
        nulls.push_back(true);
    }
    void insertNull(size_t pos)
    {
        switch (kind) {
        case Kind::Int: ints.insert(pos, 0); break;
        case Kind::Dbl: dbls.insert(pos, 0); break;
        case Kind::Text: refs.insert(pos, 0); utf8.insert(pos, false); break;
        case Kind::Bytes: refs.insert(pos, 0); break;
        }
        nulls.insert(pos, true);
    }
    void erase(size_t pos)
    {
        switch (kind) {
        case Kind::Int: ints.erase(pos); break;
        case Kind::Dbl: dbls.erase(pos); break;
        case Kind::Text: refs.erase(pos); utf8.erase(pos); break;
        case Kind::Bytes: refs.erase(pos); break;
        }
        nulls.erase(pos);
    }

    bool isNull(size_t r) const { return nulls.get(r); }
    std::string_view bytes(size_t r) const { return arena.get(refs[r]); }
    bool isUtf8(size_t r) const { return kind == Kind::Text && utf8.get(r); }

    QString text(size_t r) const
    {
        // Each cell is decoded by its own flag, as 1252 or UTF-8, so one column can mix both.
        if (isNull(r))
            return QString();
        const std::string_view b = bytes(r);
        if (isUtf8(r))
            return QString::fromUtf8(b.data(), qsizetype(b.size()));
        return win1252::decode(b);
    }

    void setText(size_t r, const QString &s)
    {
        // A text is stored in 1252 when every character fits the code page, and in UTF-8 with its
        // flag set otherwise. The byte-level fast paths in compareCells, TextCmpP and LikeP depend
        // on this flag.
        if (win1252::canEncode(s)) {
            const QByteArray b = win1252::encode(s);
            refs[r] = arena.add(b.constData(), size_t(b.size()));
            utf8.set(r, false);
        } else {
            const QByteArray b = s.toUtf8();
            refs[r] = arena.add(b.constData(), size_t(b.size()));
            utf8.set(r, true);
        }
        nulls.set(r, false);
    }

    Value value(size_t r) const
    {
        if (isNull(r))
            return Value();
        switch (kind) {
        case Kind::Dbl: return Value(dbls[r]);
        case Kind::Text: return Value(text(r));
        case Kind::Bytes: {
            const std::string_view b = bytes(r);
            return Value(QByteArray(b.data(), qsizetype(b.size())));
        }
        case Kind::Int: break;
        }
        // Int cells are decoded by field type: BCD as units at the column's scale, Date as a
        // Julian day, Time as milliseconds since midnight, and DateTime through the text key
        // helpers, in UTC.
        const int64_t v = ints[r];
        switch (type) {
        case FieldType::BCD: return Value(Decimal{v, scale});
        case FieldType::Date: return Value(QDate::fromJulianDay(v));
        case FieldType::Time: return Value(QTime::fromMSecsSinceStartOfDay(int(v)));
        case FieldType::DateTime: return Value(QDateTime(text::keyDate(v), text::keyTime(v), Qt::UTC));
        case FieldType::Boolean: return Value(v != 0);
        default: return Value(v);
        }
    }

    // `v` already converted to the column's type (see convertForField).
    void set(size_t r, const Value &v)
    {
        // A null resets text and byte references to 0. Numeric slots keep their old bits, which
        // the null flag hides.
        if (v.isNull()) {
            nulls.set(r, true);
            if (kind == Kind::Text || kind == Kind::Bytes)
                refs[r] = 0;
            return;
        }
        const Value::Storage &s = v.storage();
        switch (kind) {
        case Kind::Dbl: dbls[r] = std::get<double>(s); break;
        // setText clears the null flag itself, hence the early return.
        case Kind::Text: setText(r, std::get<QString>(s)); return;
        case Kind::Bytes: {
            const QByteArray &b = std::get<QByteArray>(s);
            refs[r] = arena.add(b.constData(), size_t(b.size()));
            break;
        }
        case Kind::Int:
            switch (type) {
            case FieldType::BCD: ints[r] = std::get<Decimal>(s).units; break;
            case FieldType::Date: ints[r] = std::get<QDate>(s).toJulianDay(); break;
            case FieldType::Time: ints[r] = text::timeKey(std::get<QTime>(s)); break;
            case FieldType::DateTime: {
                const QDateTime &dt = std::get<QDateTime>(s);
                ints[r] = text::dateTimeKey(dt.date(), dt.time());
                break;
            }
            case FieldType::Boolean: ints[r] = std::get<bool>(s) ? 1 : 0; break;
            // The integer types store their value as it is.
            default: ints[r] = std::get<int64_t>(s); break;
            }
            break;
        }
        nulls.set(r, false);
    }
};

// ------------------------------------------------------------------ conversions

QTime toTime(const Value &v)
{
    // Accepts a QTime, the time part of a QDateTime, or text parsed as a time or a date-time. Any
    // other kind raises EConvertError.
    const Value::Storage &s = v.storage();
    if (const QTime *t = std::get_if<QTime>(&s))
        return *t;
    if (const QDateTime *dt = std::get_if<QDateTime>(&s))
        return dt->time();
    if (const QString *str = std::get_if<QString>(&s)) {
        QTime t;
        QDate d;
        if (text::parseTime(*str, t) || (text::parseDateTime(*str, d, t)))
            return t;
        throw EConvertError(text::notValid(*str, "time"));
    }
    throw EConvertError(text::notValid(v.toString(), "time"));
}

// Decimal with the scale the value needs (for AsBCD of non-BCD fields).
Decimal naturalDecimal(const Value &v)
{
    const Value::Storage &s = v.storage();
    // Integers get scale 0 and Decimals keep their own scale. Other values go through text, so the
    // scale is the number of digits after the last '.' or ',', capped at 18: "12,50" gives scale
    // 2, and a double is formatted with '.' first.
    if (std::holds_alternative<int64_t>(s))
        return Decimal{std::get<int64_t>(s), 0};
    if (std::holds_alternative<Decimal>(s))
        return std::get<Decimal>(s);
    QString t;
    if (std::holds_alternative<double>(s))
        t = text::formatDouble(std::get<double>(s), QChar('.'));
    else
        t = v.toString().trimmed();
    // Blank text gives a default Decimal instead of raising.
    if (t.isEmpty())
        return Decimal{};
    const qsizetype sep = std::max(t.lastIndexOf(QChar('.')), t.lastIndexOf(QChar(',')));
    const int scale = sep < 0 ? 0 : int(std::min<qsizetype>(t.size() - sep - 1, 18));
    return Decimal::parse(t, scale);
}

QString rangeMessage(int64_t v, const QString &field, int64_t lo, int64_t hi)
{
    return QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
        .arg(v).arg(field).arg(lo).arg(hi);
}

bool isBlankText(const Value &v)
{
    // True only for text values that are empty or all blanks; null and non-text values give false.
    const QString *s = std::get_if<QString>(&v.storage());
    return s && s->trimmed().isEmpty();
}

// Converts a value to what a field of `def` stores; NULL stays NULL.
Value convertForField(const FieldDef &def, const Value &v)
{
    if (v.isNull())
        return Value();
    switch (def.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        QString s = v.toString();
        // Only String and FixedChar are cut to their size, e.g. size 3 turns "ABCDE" into "ABC".
        // Memo is never cut.
        if (def.type != FieldType::Memo && def.size > 0 && s.size() > def.size)
            s.truncate(def.size);
        // Empty text becomes null, so a stored text cell is never an empty string.
        if (s.isEmpty())
            return Value();
        return Value(s);
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: {
        // Blank text stores null in numeric, date and time fields instead of failing conversion.
        if (isBlankText(v))
            return Value();
        const int64_t x = v.toInt64();
        // Range checks raise before anything is stored, e.g. 40000 into a SmallInt field.
        if (def.type == FieldType::SmallInt && (x < -32768 || x > 32767))
            throw EDatabaseError(rangeMessage(x, def.name, -32768, 32767));
        if (def.type == FieldType::Integer
            && (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()))
            throw EDatabaseError(rangeMessage(x, def.name, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
        return Value(x);
    }
    case FieldType::BCD:
        if (isBlankText(v))
            return Value();
        return Value(v.toDecimal(def.scale));
    case FieldType::Float:
        if (isBlankText(v))
            return Value();
        return Value(v.toDouble());
    case FieldType::Date: {
        if (isBlankText(v))
            return Value();
        const QDate d = v.toDate();
        // A value that converts to an invalid date stores null.
        return d.isValid() ? Value(d) : Value();
    }
    case FieldType::Time:
        if (isBlankText(v))
            return Value();
        return Value(toTime(v));
    case FieldType::DateTime: {
        if (isBlankText(v))
            return Value();
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? Value(dt) : Value();
    }
    case FieldType::Boolean: {
        const Value::Storage &s = v.storage();
        if (const bool *b = std::get_if<bool>(&s))
            return Value(*b);
        if (const QString *str = std::get_if<QString>(&s)) {
            if (str->trimmed().isEmpty())
                return Value();
            bool b = false;
            // Text must parse as a Boolean or it raises. Numbers count as true when nonzero.
            if (!text::parseBool(*str, b))
                throw EConvertError(text::notValid(*str, "boolean value"));
            return Value(b);
        }
        return Value(v.toInt64() != 0);
    }
    case FieldType::Blob: {
        const Value::Storage &s = v.storage();
        if (const QByteArray *b = std::get_if<QByteArray>(&s))
            return Value(*b);
        // Non-byte values are stored as the Windows-1252 bytes of their text.
        return Value(win1252::encode(v.toString()));
    }
    }
    return v;
}

// ------------------------------------------------------------------ text order

struct TextTables {
    // Per-byte tables, built once on first use, drive collation and case-insensitive byte
    // comparisons.
    unsigned char fold[256];       // case folding (upper) within the code page
    char16_t primary[256];         // base letter, upper case
    unsigned char secondary[256];  // accent / case rank
    TextTables()
    {
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QChar q = win1252::decode(std::string_view(&c, 1)).at(0);
            const QChar up = q.toUpper();
            // A byte folds to its upper case only when that upper case is in the code page;
            // otherwise it folds to itself, e.g. 'a' folds to 'A'.
            fold[b] = win1252::canEncode(up) ? uchar(win1252::encode(QString(up)).at(0)) : uchar(b);
            primary[b] = primaryOf(q);
            secondary[b] = secondaryOf(q);
        }
    }
    static char16_t primaryOf(QChar q)
    {
        // A canonically decomposable character sorts under its base letter, e.g. 'é' gets primary
        // 'E'.
        if (q.decompositionTag() == QChar::Canonical) {
            const QString d = q.decomposition();
            if (!d.isEmpty())
                q = d.at(0);
        }
        return q.toUpper().unicode();
    }
    static unsigned char secondaryOf(QChar q)
    {
        const bool accented = q.decompositionTag() == QChar::Canonical;
        // Ranks 0 to 3: plain lower, plain upper, accented lower, accented upper.
        return uchar((accented ? 2 : 0) + (q.isUpper() ? 1 : 0));
    }
};

const TextTables &tables()
{
    // A function-local static, so the tables are built once, on first use, even with concurrent
    // callers.
    static const TextTables t;
    return t;
}

std::string_view trimRight(std::string_view s)
{
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.substr(0, n);
}

QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QChar(' '))
        --n;
    return s.left(n);
}

// Alphabetical: base letters first, then accents and case, then code.
int collate1252(std::string_view a, std::string_view b)
{
    const TextTables &t = tables();
    const size_t n = std::min(a.size(), b.size());
    int sec = 0, raw = 0;
    for (size_t i = 0; i < n; ++i) {
        const uchar x = uchar(a[i]), y = uchar(b[i]);
        if (x == y)
            continue;
        if (t.primary[x] != t.primary[y])
            return t.primary[x] < t.primary[y] ? -1 : 1;
        if (!sec && t.secondary[x] != t.secondary[y])
            sec = t.secondary[x] < t.secondary[y] ? -1 : 1;
        if (!raw)
            raw = x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return sec ? sec : raw;
}

// Follows the same rules as collate1252 on UTF-16 units. It is used when either cell holds UTF-8,
// and for literals.
int collateText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    int sec = 0, raw = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = a.at(i), y = b.at(i);
        if (x == y)
            continue;
        const char16_t px = TextTables::primaryOf(x), py = TextTables::primaryOf(y);
        if (px != py)
            return px < py ? -1 : 1;
        const uchar sx = TextTables::secondaryOf(x), sy = TextTables::secondaryOf(y);
        if (!sec && sx != sy)
            sec = sx < sy ? -1 : 1;
        if (!raw)
            raw = x.unicode() < y.unicode() ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return sec ? sec : raw;
}

int cmpInt(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
int cmpDbl(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Order of two stored rows on one column; NULLs first.
int compareCells(const Column &c, size_t a, size_t b)
{
    const bool na = c.isNull(a), nb = c.isNull(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (c.kind) {
    case Kind::Int: return cmpInt(c.ints[a], c.ints[b]);
    case Kind::Dbl: return cmpDbl(c.dbls[a], c.dbls[b]);
    case Kind::Bytes: {
        const std::string_view x = c.bytes(a), y = c.bytes(b);
        // Bytes compare raw, as unsigned chars in string_view order.
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    case Kind::Text: break;
    }
    const bool fixed = c.type == FieldType::FixedChar;
    // When both cells are in 1252, the stored bytes are compared with no decoding. Otherwise both
    // are decoded to QString.
    if (!c.isUtf8(a) && !c.isUtf8(b)) {
        std::string_view x = c.bytes(a), y = c.bytes(b);
        // CHAR cells ignore trailing spaces, so "AB " and "AB" are equal.
        if (fixed) {
            x = trimRight(x);
            y = trimRight(y);
        }
        return collate1252(x, y);
    }
    QString x = c.text(a), y = c.text(b);
    if (fixed) {
        x = trimRight(x);
        y = trimRight(y);
    }
    return collateText(x, y);
}

bool applyOp(filter::CmpOp op, int c)
{
    switch (op) {
    case filter::CmpOp::Eq: return c == 0;
    case filter::CmpOp::Ne: return c != 0;
    case filter::CmpOp::Lt: return c < 0;
    case filter::CmpOp::Gt: return c > 0;
    case filter::CmpOp::Le: return c <= 0;
    case filter::CmpOp::Ge: return c >= 0;
    }
    return false;
}

// ------------------------------------------------------------------ predicates

struct Pred {
    virtual ~Pred() = default;
    // Evaluated against a storage row, not a view position.
    virtual bool eval(size_t row) const = 0;
};

struct AndP : Pred {
    std::unique_ptr<Pred> a, b;
    bool eval(size_t r) const override { return a->eval(r) && b->eval(r); }
};
struct OrP : Pred {
    std::unique_ptr<Pred> a, b;
    bool eval(size_t r) const override { return a->eval(r) || b->eval(r); }
};
struct NotP : Pred {
    std::unique_ptr<Pred> a;
    bool eval(size_t r) const override { return !a->eval(r); }
};
struct ConstP : Pred {
    bool v = false;
    bool eval(size_t) const override { return v; }
};
struct IsNullP : Pred {
    const Column *c = nullptr;
    bool negated = false;
    bool eval(size_t r) const override { return c->isNull(r) != negated; }
};

// Text column against a literal; a NULL cell reads as empty text.
struct TextCmpP : Pred {
    const Column *c = nullptr;
    filter::CmpOp op = filter::CmpOp::Eq;
    bool ci = false;
    bool fixed = false;
    QString lit;          // trimmed for CHAR; upper-cased when ci
    QByteArray lit1252;   // the same in the code page, when encodable
    bool encodable = false;

    bool eval(size_t r) const override
    {
        const bool eq = op == filter::CmpOp::Eq || op == filter::CmpOp::Ne;
        // Fast path for = and <> when the literal fits the code page and the cell is null or in
        // 1252. The bytes are compared directly, and for case-insensitive filters each cell byte
        // is folded before being compared with the upper-cased literal.
        if (eq && encodable && (c->isNull(r) || !c->isUtf8(r))) {
            std::string_view s = c->isNull(r) ? std::string_view() : c->bytes(r);
            if (fixed)
                s = trimRight(s);
            bool same = size_t(lit1252.size()) == s.size();
            if (same) {
                if (ci) {
                    const unsigned char *f = tables().fold;
                    for (size_t i = 0; i < s.size() && same; ++i)
                        same = f[uchar(s[i])] == uchar(lit1252[qsizetype(i)]);
                } else {
                    same = s.empty() || std::memcmp(s.data(), lit1252.constData(), s.size()) == 0;
                }
            }
            // `same` is flipped for <>.
            return same == (op == filter::CmpOp::Eq);
        }
        QString s = c->text(r);
        if (fixed)
            s = trimRight(s);
        if (ci)
            s = s.toUpper();
        if (eq)
            return (s == lit) == (op == filter::CmpOp::Eq);
        // Ordering operators always compare decoded, upper-cased text with collateText.
        return applyOp(op, collateText(s, lit));
    }
};

struct LikeP : Pred {
    const Column *c = nullptr;     // null: the cell text comes from `other`
    bool ci = false;
    bool fixed = false;
    bool negated = false;
    QString pat;                   // upper-cased when ci
    QByteArray pat1252;
    bool encodable = false;

    bool eval(size_t r) const override
    {
        // As in TextCmpP, 1252 cells are matched on their bytes, folded when case-insensitive. The
        // pattern was upper-cased when compiled.
        if (encodable && (c->isNull(r) || !c->isUtf8(r))) {
            std::string_view s = c->isNull(r) ? std::string_view() : c->bytes(r);
            if (fixed)
                s = trimRight(s);
            bool m;
            if (ci) {
                const unsigned char *f = tables().fold;
                m = filter::likeMatch(s.data(), s.size(), pat1252.constData(), size_t(pat1252.size()),
                                      [f](char ch) { return f[uchar(ch)]; });
            } else {
                m = filter::likeMatch(s.data(), s.size(), pat1252.constData(), size_t(pat1252.size()),
                                      [](char ch) { return ch; });
            }
            return m != negated;
        }
        QString s = c->text(r);
        if (fixed)
            s = trimRight(s);
        if (ci)
            s = s.toUpper();
        // UTF-8 cells, or a pattern outside the code page, are matched on UTF-16 text after
        // toUpper.
        const bool m = filter::likeMatch(s.utf16(), size_t(s.size()), pat.utf16(), size_t(pat.size()),
                                         [](char16_t ch) { return ch; });
        return m != negated;
    }
};

// Integer, BCD, date, time, timestamp and Boolean columns against a literal
// brought to the column's stored form.
struct IntCmpP : Pred {
    const Column *c = nullptr;
    filter::CmpOp op = filter::CmpOp::Eq;
    bool decimal = false;   // integer/BCD column against a Decimal literal
    Decimal litDec;
    int64_t lit = 0;
    bool eval(size_t r) const override
    {
        // A null cell fails every operator, <> included.
        if (c->isNull(r))
            return false;
        if (decimal)
            return applyOp(op, Decimal{c->ints[r], c->type == FieldType::BCD ? c->scale : 0}.compare(litDec));
        return applyOp(op, cmpInt(c->ints[r], lit));
    }
};

struct DblCmpP : Pred {
    const Column *c = nullptr;
    filter::CmpOp op = filter::CmpOp::Eq;
    double lit = 0;
    bool eval(size_t r) const override { return !c->isNull(r) && applyOp(op, cmpDbl(c->dbls[r], lit)); }
};

// Order of two values of any kind; nullopt when they do not compare.
std::optional<int> compareValues(const Value &a, const Value &b, bool ci)
{
    // Null on either side means the values do not compare, so the predicate is false.
    if (a.isNull() || b.isNull())
        return std::nullopt;
    const auto &sa = a.storage(), &sb = b.storage();
    const bool ta = std::holds_alternative<QString>(sa), tb = std::holds_alternative<QString>(sb);
    auto numeric = [](const Value::Storage &s) {
        return std::holds_alternative<int64_t>(s) || std::holds_alternative<Decimal>(s)
            || std::holds_alternative<double>(s) || std::holds_alternative<bool>(s);
    };
    try {
        if (ta || tb) {
            if (ta && tb) {
                QString x = a.toString(), y = b.toString();
                if (ci) {
                    x = x.toUpper();
                    y = y.toUpper();
                }
                // Two texts compare by collation, upper-cased first when case-insensitive.
                return x == y ? 0 : collateText(x, y);
            }
            const Value &str = ta ? a : b;
            const Value &other = ta ? b : a;
            // Bring the text to the other side's kind.
            std::optional<int> r;
            // Text against a number is compared through naturalDecimal on both sides, e.g. "12.50"
            // equals 12.5.
            if (numeric(other.storage())) {
                r = naturalDecimal(str).compare(naturalDecimal(other));
            } else if (std::holds_alternative<QDate>(other.storage())) {
                r = cmpInt(str.toDate().toJulianDay(), other.toDate().toJulianDay());
            } else if (std::holds_alternative<QDateTime>(other.storage())) {
                const QDateTime x = str.toDateTime(), y = other.toDateTime();
                r = cmpInt(text::dateTimeKey(x.date(), x.time()), text::dateTimeKey(y.date(), y.time()));
            } else if (std::holds_alternative<QTime>(other.storage())) {
                r = cmpInt(text::timeKey(toTime(str)), text::timeKey(toTime(other)));
            } else {
                r = collateText(str.toString(), other.toString());
            }
            // The result was computed with the text on the left, so it is negated when the text
            // came from the right.
            return ta ? *r : -*r;
        }
        if (numeric(sa) && numeric(sb)) {
            // If either number is a double, both compare as doubles; otherwise they compare
            // exactly as Decimals.
            if (std::holds_alternative<double>(sa) || std::holds_alternative<double>(sb))
                return cmpDbl(a.toDouble(), b.toDouble());
            return naturalDecimal(a).compare(naturalDecimal(b));
        }
        if (std::holds_alternative<QTime>(sa) && std::holds_alternative<QTime>(sb))
            return cmpInt(text::timeKey(std::get<QTime>(sa)), text::timeKey(std::get<QTime>(sb)));
        // Whatever is left is compared as timestamps. A value that does not convert lands in the
        // catch and does not compare.
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return cmpInt(text::dateTimeKey(x.date(), x.time()), text::dateTimeKey(y.date(), y.time()));
    } catch (const EConvertError &) {
        // A failed conversion makes the comparison false instead of raising mid-scan.
        return std::nullopt;
    }
}

// Anything else: values compared one row at a time.
struct GenericCmpP : Pred {
    const Column *lc = nullptr, *rc = nullptr;
    Value lv, rv;
    filter::CmpOp op = filter::CmpOp::Eq;
    bool ci = false;
    bool like = false;
    bool negated = false;
    bool eval(size_t r) const override
    {
        // Each side is a column read on this row or a fixed literal.
        const Value a = lc ? lc->value(r) : lv;
        const Value b = rc ? rc->value(r) : rv;
        if (like) {
            QString s = a.toString(), p = b.toString();
            if (ci) {
                s = s.toUpper();
                p = p.toUpper();
            }
            return filter::likeMatch(s.utf16(), size_t(s.size()), p.utf16(), size_t(p.size()),
                                     [](char16_t ch) { return ch; }) != negated;
        }
        const std::optional<int> c = compareValues(a, b, ci);
        // Values that do not compare fail every operator, <> included.
        return c && applyOp(op, *c);
    }
};

} // namespace

// ====================================================================== Impl

struct DataSet::Impl {
    QString name;
    std::vector<FieldDef> defs;
    std::vector<Column> cols;
    size_t rows = 0;
    bool active = false;
    bool loading = false;
    State state = State::Inactive;

    Provider *provider = nullptr;
    QString commandText;
    std::vector<Value> params;

    QString filterText;
    bool filtered = false;
    bool filterCI = false;
    std::unique_ptr<Pred> pred;

    std::vector<IndexDef> indexDefs;
    QString indexName;
    QString indexFieldNames;
    std::vector<std::pair<int, bool>> sortKeys;  // column, descending

    // Row numbers are held as uint32, so storage rows are numbered within 32 bits.
    std::vector<uint32_t> view;  // stored rows seen, in order
    long cur = -1;               // position in view
    bool bof = true, eof = true;

    std::vector<Value> buf;      // the record being edited or inserted
    // The storage row being edited in Edit state. For Insert, `appending` or `insertAt` says where
    // Post puts the row.
    size_t editRow = 0;
    bool appending = false;
    size_t insertAt = 0;

    // Prefixes error messages with the dataset's name when it has one.
    QString prefix() const { return name.isEmpty() ? QString() : name + QStringLiteral(": "); }

    [[noreturn]] void notFound(const QString &field) const
    {
        throw EDatabaseError(prefix() + QStringLiteral("Field '%1' not found").arg(field));
    }

    void checkActive() const
    {
        if (!active)
            throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    }

    int fieldIndex(const QString &n) const
    {
        // Returns the first field whose name matches ignoring case.
        for (size_t i = 0; i < defs.size(); ++i)
            if (defs[i].name.compare(n, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    int requireField(const QString &n) const
    {
        // Surrounding blanks are dropped, so " NOME " finds NOME.
        const int i = fieldIndex(n.trimmed());
        if (i < 0)
            notFound(n.trimmed());
        return i;
    }

    void buildColumns()
    {
        // One Column per definition. Predicates keep pointers into `cols`, so it is rebuilt only
        // after Close has dropped them.
        cols.clear();
        cols.reserve(defs.size());
        for (const FieldDef &d : defs)
            cols.emplace_back(d);
        rows = 0;
    }

    void clearRows()
    {
        // The field structure stays; only the cells and the cursor go.
        for (Column &c : cols)
            c.clear();
        rows = 0;
        view.clear();
        cur = -1;
        bof = eof = true;
    }

    // An active filter with no compiled predicate, as when the text parses to nothing, leaves
    // every row visible.
    bool hasFilter() const { return filtered && pred; }
    // A natural view is exactly 0..rows−1 in storage order, which Post relies on to skip
    // rebuilding.
    bool natural() const { return !hasFilter() && sortKeys.empty(); }

    // ---- filter compilation
    std::unique_ptr<Pred> compileLiteralCompare(int col, filter::CmpOp op, const Value &lit, bool ci) const
    {
        // Builds the fastest predicate for "field op literal" from the column's kind. A literal
        // that cannot fit the field raises the mismatch error.
        const Column &c = cols[size_t(col)];
        const FieldDef &def = defs[size_t(col)];
        if (lit.isNull()) {
            // "= NULL" reads as IS NULL; other comparisons with NULL are false.
            if (op == filter::CmpOp::Eq || op == filter::CmpOp::Ne) {
                auto p = std::make_unique<IsNullP>();
                p->c = &c;
                p->negated = op == filter::CmpOp::Ne;
                return p;
            }
            // A default ConstP is false, so "< NULL" and the like match no row.
            auto p = std::make_unique<ConstP>();
            return p;
        }
        // An empty text compared with a number, date or Boolean column matches nothing.
        if (c.kind != Kind::Text && isBlankText(lit))
            return std::make_unique<ConstP>();  // an empty text matches no number or date
        auto mismatch = [&]() -> EDatabaseError {
            return EDatabaseError(QStringLiteral("Expressão de filtro inválida: valor '%1' incompatível com o campo %2")
                                      .arg(lit.toString(), def.name));
        };
        switch (c.kind) {
        case Kind::Text: {
            auto p = std::make_unique<TextCmpP>();
            p->c = &c;
            p->op = op;
            p->ci = ci;
            p->fixed = c.type == FieldType::FixedChar;
            // A Decimal literal is written with '.' before it is compared with a text column.
            QString s = std::holds_alternative<Decimal>(lit.storage())
                ? std::get<Decimal>(lit.storage()).toString(QChar('.')) : lit.toString();
            if (p->fixed)
                s = trimRight(s);
            if (ci)
                s = s.toUpper();
            p->lit = s;
            p->encodable = win1252::canEncode(s);
            if (p->encodable)
                p->lit1252 = win1252::encode(s);
            return p;
        }
        case Kind::Dbl: {
            auto p = std::make_unique<DblCmpP>();
            p->c = &c;
            p->op = op;
            try {
                p->lit = lit.toDouble();
            } catch (const EConvertError &) {
                throw mismatch();
            }
            return p;
        }
        case Kind::Bytes: break;
        case Kind::Int: {
            auto p = std::make_unique<IntCmpP>();
            p->c = &c;
            p->op = op;
            try {
                // Integer and BCD columns compare with the literal as a Decimal, so "12.5" never
                // equals an integer 12 by truncation.
                if (isIntegerType(c.type) || c.type == FieldType::BCD) {
                    p->decimal = true;
                    p->litDec = naturalDecimal(lit);
                } else if (c.type == FieldType::Boolean) {
                    // A Boolean literal goes through the field conversion. Blank text becomes
                    // null, and that raises the mismatch error.
                    const Value b = convertForField(def, lit);
                    if (b.isNull())
                        throw mismatch();
                    p->lit = std::get<bool>(b.storage()) ? 1 : 0;
                } else if (c.type == FieldType::Date) {
                    // Date columns accept text, date or timestamp literals only; a number raises
                    // the mismatch error.
                    if (!std::holds_alternative<QString>(lit.storage()) && !std::holds_alternative<QDate>(lit.storage())
                        && !std::holds_alternative<QDateTime>(lit.storage()))
                        throw mismatch();
                    const QDate d = lit.toDate();
                    if (!d.isValid())
                        throw mismatch();
                    p->lit = d.toJulianDay();
                } else if (c.type == FieldType::Time) {
                    // A non-time literal makes toTime raise EConvertError, which the catch below
                    // turns into the mismatch error.
                    p->lit = text::timeKey(toTime(lit));
                } else {
                    const QDateTime dt = lit.toDateTime();
                    if (!dt.isValid())
                        throw mismatch();
                    p->lit = text::dateTimeKey(dt.date(), dt.time());
                }
            } catch (const EConvertError &) {
                throw mismatch();
            }
            return p;
        }
        }
        // Blob columns fall through to the generic row-by-row comparison.
        auto g = std::make_unique<GenericCmpP>();
        g->lc = &c;
        g->rv = lit;
        g->op = op;
        g->ci = ci;
        return g;
    }

    std::unique_ptr<Pred> compile(const filter::Node &n, bool ci) const
    {
        using K = filter::Node::Kind;
        switch (n.kind) {
        case K::And:
        case K::Or: {
            // Both children are compiled first; an unknown field in either raises before any
            // predicate is built.
            std::unique_ptr<Pred> a = compile(*n.kids[0], ci), b = compile(*n.kids[1], ci);
            if (n.kind == K::And) {
                auto p = std::make_unique<AndP>();
                p->a = std::move(a);
                p->b = std::move(b);
                return p;
            }
            auto p = std::make_unique<OrP>();
            p->a = std::move(a);
            p->b = std::move(b);
            return p;
        }
        case K::Not: {
            auto p = std::make_unique<NotP>();
            p->a = compile(*n.kids[0], ci);
            return p;
        }
        case K::IsNull: {
            const filter::Node &o = *n.kids[0];
            if (o.kind == K::Field) {
                auto p = std::make_unique<IsNullP>();
                p->c = &cols[size_t(requireField(o.field))];
                p->negated = n.negated;
                return p;
            }
            auto p = std::make_unique<ConstP>();
            // IS NULL on a constant folds to a fixed answer.
            p->v = o.value.isNull() != n.negated;
            return p;
        }
        case K::In: {
            std::unique_ptr<Pred> acc;
            for (size_t i = 1; i < n.kids.size(); ++i) {
                // The first child is the operand and the rest are values, e.g. X IN (1,2,3)
                // becomes ((X=1 OR X=2) OR X=3).
                std::unique_ptr<Pred> one = compileCompare(*n.kids[0], filter::CmpOp::Eq, *n.kids[i], ci);
                if (!acc) {
                    acc = std::move(one);
                } else {
                    auto o = std::make_unique<OrP>();
                    o->a = std::move(acc);
                    o->b = std::move(one);
                    acc = std::move(o);
                }
            }
            if (n.negated) {
                auto p = std::make_unique<NotP>();
                p->a = std::move(acc);
                return p;
            }
            return acc;
        }
        case K::Compare:
            return compileCompare(*n.kids[0], n.op, *n.kids[1], ci);
        case K::Like: {
            const filter::Node &l = *n.kids[0], &r = *n.kids[1];
            // LIKE on a text field with a constant pattern gets the byte-level LikeP; every other
            // LIKE is generic.
            if (l.kind == K::Field && r.kind == K::Const) {
                const int col = requireField(l.field);
                const Column &c = cols[size_t(col)];
                if (c.kind == Kind::Text) {
                    auto p = std::make_unique<LikeP>();
                    p->c = &c;
                    p->ci = ci;
                    p->fixed = c.type == FieldType::FixedChar;
                    p->negated = n.negated;
                    p->pat = ci ? r.value.toString().toUpper() : r.value.toString();
                    p->encodable = win1252::canEncode(p->pat);
                    if (p->encodable)
                        p->pat1252 = win1252::encode(p->pat);
                    return p;
                }
            }
            auto g = std::make_unique<GenericCmpP>();
            bindOperand(l, g->lc, g->lv);
            bindOperand(r, g->rc, g->rv);
            g->like = true;
            g->negated = n.negated;
            g->ci = ci;
            return g;
        }
        case K::Field:
        case K::Const:
            break;
        }
        // A bare field or constant, or an unknown node kind, is not a condition.
        throw EDatabaseError(QStringLiteral("Expressão de filtro inválida: %1").arg(filterText.trimmed()));
    }

    void bindOperand(const filter::Node &o, const Column *&c, Value &v) const
    {
        // A field operand is read per row from its column; a constant is fixed.
        if (o.kind == filter::Node::Kind::Field)
            c = &cols[size_t(requireField(o.field))];
        else
            v = o.value;
    }

    std::unique_ptr<Pred> compileCompare(const filter::Node &l, filter::CmpOp op, const filter::Node &r, bool ci) const
    {
        using K = filter::Node::Kind;
        if (l.kind == K::Field && r.kind == K::Const)
            return compileLiteralCompare(requireField(l.field), op, r.value, ci);
        if (l.kind == K::Const && r.kind == K::Field)
            return compileLiteralCompare(requireField(r.field), filter::swapped(op), l.value, ci);
        auto g = std::make_unique<GenericCmpP>();
        bindOperand(l, g->lc, g->lv);
        bindOperand(r, g->rc, g->rv);
        g->op = op;
        g->ci = ci;
        return g;
    }

    // Compiles the current filter text (active datasets only).
    void compileFilter()
    {
        // The old predicate is cleared first, so a parse or compile error leaves the dataset with
        // none.
        pred.reset();
        if (!active || !filtered)
            return;
        const std::unique_ptr<filter::Node> tree = filter::parse(filterText);
        if (tree)
            pred = compile(*tree, filterCI);
    }

    // ---- indexes
    QString currentIndexFields() const
    {
        // A named index whose name is found wins. Otherwise IndexFieldNames is used, and it is
        // cleared whenever a name is set.
        if (!indexName.isEmpty())
            for (const IndexDef &d : indexDefs)
                if (d.name.compare(indexName, Qt::CaseInsensitive) == 0)
                    return d.fields;
        return indexFieldNames;
    }

    bool currentDescending() const
    {
        if (!indexName.isEmpty())
            for (const IndexDef &d : indexDefs)
                if (d.name.compare(indexName, Qt::CaseInsensitive) == 0)
                    return d.descending;
        return false;
    }

    std::vector<int> resolveFields(const QString &fields) const
    {
        std::vector<int> out;
        // Field lists are ';'-separated, e.g. "UF; CIDADE" gives two columns. Any unknown name
        // raises.
        for (const QString &f : fields.split(QChar(';'), Qt::SkipEmptyParts))
            if (!f.trimmed().isEmpty())
                out.push_back(requireField(f));
        return out;
    }

    void resolveSortKeys()
    {
        sortKeys.clear();
        if (!active)
            return;
        // Every key takes the index's single descending flag.
        const bool desc = currentDescending();
        for (int c : resolveFields(currentIndexFields()))
            sortKeys.emplace_back(c, desc);
    }

    // ---- view
    void rebuildView()
    {
        view.clear();
        if (!active)
            return;
        // The filter is applied first, then the surviving rows are sorted.
        if (hasFilter()) {
            const Pred &p = *pred;
            for (size_t r = 0; r < rows; ++r)
                if (p.eval(r))
                    view.push_back(uint32_t(r));
        } else {
            view.resize(rows);
            std::iota(view.begin(), view.end(), 0U);
        }
        if (!sortKeys.empty()) {
            // The sort is stable, so rows with equal keys keep their storage order.
            std::stable_sort(view.begin(), view.end(), [this](uint32_t a, uint32_t b) {
                for (const auto &[col, desc] : sortKeys) {
                    const int c = compareCells(cols[size_t(col)], a, b);
                    if (c != 0)
                        return desc ? c > 0 : c < 0;
                }
                return false;
            });
        }
    }

    void first()
    {
        cur = view.empty() ? -1 : 0;
        // First always sets BOF; EOF is set only when nothing is seen.
        bof = true;
        eof = view.empty();
    }

    // Puts the cursor on a stored row when it is seen, else keeps the place.
    void positionOn(size_t row)
    {
        if (view.empty()) {
            cur = -1;
            bof = eof = true;
            return;
        }
        // This is a linear search. A row the filter hides leaves the cursor where it was, clamped
        // into the view.
        const auto it = std::find(view.begin(), view.end(), uint32_t(row));
        if (it != view.end())
            cur = long(it - view.begin());
        else
            cur = std::clamp(cur, 0L, long(view.size()) - 1);
        bof = eof = false;
    }

    long currentRow() const
    {
        // Insert state has no current storage row; the new record lives only in `buf`.
        if (!active || state == State::Insert || cur < 0 || size_t(cur) >= view.size())
            return -1;
        return long(view[size_t(cur)]);
    }

    // ---- editing
    void checkBrowseMode(DataSet &self)
    {
        // Moving away posts pending changes. Post raises for an empty required field, so
        // navigation fails instead of dropping the edit.
        if (state == State::Edit || state == State::Insert)
            self.Post();
    }

    void applyIndex(DataSet &self)
    {
        if (!active)
            return;
        // The dataset is posted, re-sorted and sent to the first row, in that order.
        checkBrowseMode(self);
        resolveSortKeys();
        rebuildView();
        first();
    }

    Column &loadColumn(int col)
    {
        // A row must have been appended before any LoadSet* call, and the column must exist.
        if (col < 0 || size_t(col) >= cols.size() || rows == 0)
            throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(col));
        return cols[size_t(col)];
    }

    void appendStorageRow()
    {
        for (Column &c : cols)
            c.appendNull();
        ++rows;
    }
};

// ====================================================================== Field

namespace {
[[noreturn]] void badIndex(int i)
{
    throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(i));
}
} // namespace

const QString &Field::FieldName() const
{
    // Definitions are read from the dataset on each call, so a Field becomes out of range if the
    // structure changes.
    if (m_index < 0 || size_t(m_index) >= m_ds->d->defs.size())
        badIndex(m_index);
    return m_ds->d->defs[size_t(m_index)].name;
}

FieldType Field::DataType() const
{
    if (m_index < 0 || size_t(m_index) >= m_ds->d->defs.size())
        badIndex(m_index);
    return m_ds->d->defs[size_t(m_index)].type;
}

int Field::Size() const
{
    if (m_index < 0 || size_t(m_index) >= m_ds->d->defs.size())
        badIndex(m_index);
    return m_ds->d->defs[size_t(m_index)].size;
}

Value Field::AsValue() const
{
    const DataSet::Impl &d = *m_ds->d;
    if (m_index < 0 || size_t(m_index) >= d.defs.size())
        badIndex(m_index);
    // A closed dataset, or one whose columns are not built yet, reads as null.
    if (!d.active || size_t(m_index) >= d.cols.size())
        return Value();
    // During Edit or Insert the buffer is read, not storage, so unposted values are visible.
    if (d.state == DataSet::State::Edit || d.state == DataSet::State::Insert)
        return d.buf[size_t(m_index)];
    const long r = d.currentRow();
    if (r < 0)
        return Value();
    return d.cols[size_t(m_index)].value(size_t(r));
}

bool Field::IsNull() const
{
    const DataSet::Impl &d = *m_ds->d;
    // Fast path: in Browse state the null bit is read directly, without building a Value.
    if (d.active && d.state == DataSet::State::Browse && m_index >= 0 && size_t(m_index) < d.cols.size()) {
        const long r = d.currentRow();
        return r < 0 || d.cols[size_t(m_index)].isNull(size_t(r));
    }
    return AsValue().isNull();
}

QString Field::AsString() const
{
    const DataSet::Impl &d = *m_ds->d;
    // Text columns in Browse state are decoded straight from storage.
    if (d.active && d.state == DataSet::State::Browse && m_index >= 0 && size_t(m_index) < d.cols.size()
        && d.cols[size_t(m_index)].kind == Kind::Text) {
        const long r = d.currentRow();
        return r < 0 ? QString() : d.cols[size_t(m_index)].text(size_t(r));
    }
    return AsValue().toString();
}

int Field::AsInteger() const
{
    const Value v = AsValue();
    const int64_t x = v.toInt64();
    // Values outside the int range raise instead of wrapping.
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
        throw EConvertError(text::notValid(v.toString(), "integer value"));
    return int(x);
}

int64_t Field::AsLargeInt() const { return AsValue().toInt64(); }
double Field::AsFloat() const { return AsValue().toDouble(); }

Decimal Field::AsBCD() const
{
    const Value v = AsValue();
    // Null gives zero, at the field's scale for BCD and at scale 0 otherwise.
    if (v.isNull())
        return Decimal{0, DataType() == FieldType::BCD ? m_ds->d->defs[size_t(m_index)].scale : 0};
    // Non-BCD values keep the scale they need, e.g. an integer 5 gives scale 0.
    return naturalDecimal(v);
}

QDate Field::AsDate() const { return AsValue().toDate(); }
QDateTime Field::AsDateTime() const { return AsValue().toDateTime(); }

void Field::SetValue(const Value &v)
{
    DataSet::Impl &d = *m_ds->d;
    if (m_index < 0 || size_t(m_index) >= d.defs.size())
        badIndex(m_index);
    if (d.state != DataSet::State::Edit && d.state != DataSet::State::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // Conversion happens here, so range and format errors raise on assignment rather than at Post.
    d.buf[size_t(m_index)] = convertForField(d.defs[size_t(m_index)], v);
}

void Field::SetAsString(const QString &text) { SetValue(Value(text)); }
void Field::Clear() { SetValue(Value()); }

// ====================================================================== DataSet

DataSet::DataSet(QString name) : d(std::make_unique<Impl>())
{
    d->name = std::move(name);
}

DataSet::~DataSet() = default;

const QString &DataSet::Name() const { return d->name; }

void DataSet::SetFieldDefs(std::vector<FieldDef> defs)
{
    // The structure can change only while the dataset is closed; the new columns are built on the
    // next load.
    if (d->active)
        throw EDatabaseError(d->prefix() + QStringLiteral("Cannot perform this operation on an open dataset"));
    d->defs = std::move(defs);
    d->cols.clear();
    d->rows = 0;
}

const std::vector<FieldDef> &DataSet::FieldDefs() const { return d->defs; }

void DataSet::CreateDataSet()
{
    if (d->defs.empty())
        throw EDatabaseError(d->prefix() + QStringLiteral("Missing data provider or data packet"));
    // An empty, active dataset is made through the same load path a provider uses.
    Close();
    BeginLoad(d->defs);
    EndLoad();
}

int DataSet::FieldCount() const { return int(d->defs.size()); }

Field DataSet::Fields(int index)
{
    if (index < 0 || size_t(index) >= d->defs.size())
        badIndex(index);
    return Field(this, index);
}

Field DataSet::FieldByName(const QString &name)
{
    const int i = d->fieldIndex(name);
    if (i < 0)
        d->notFound(name);
    return Field(this, i);
}

int DataSet::FieldIndex(const QString &name) const { return d->fieldIndex(name); }

void DataSet::SetProvider(Provider *provider) { d->provider = provider; }
void DataSet::SetCommandText(const QString &sql) { d->commandText = sql; }
const QString &DataSet::CommandText() const { return d->commandText; }
void DataSet::SetParams(std::vector<Value> params) { d->params = std::move(params); }

void DataSet::Open()
{
    if (d->active)
        return;
    if (!d->provider)
        throw EDatabaseError(d->prefix() + QStringLiteral("Missing data provider or data packet"));
    // The provider fills the dataset through the load calls, and may or may not finish with
    // EndLoad itself.
    try {
        d->provider->fill(*this, d->commandText, d->params);
    } catch (...) {
        // If loading had begun, the partial rows are dropped. The dataset stays inactive, because
        // only EndLoad sets `active`.
        if (d->loading) {
            d->loading = false;
            d->clearRows();
        }
        throw;
    }
    // EndLoad is called here if the provider did not call it.
    if (!d->active)
        EndLoad();
}

void DataSet::Close()
{
    // Filter text, index definitions and the current index settings survive Close and are applied
    // again by the next EndLoad.
    d->buf.clear();
    d->clearRows();
    d->pred.reset();
    d->sortKeys.clear();
    d->active = false;
    d->loading = false;
    d->state = State::Inactive;
}

bool DataSet::Active() const { return d->active; }
DataSet::State DataSet::DataSetState() const { return d->state; }

// ---- navigation

void DataSet::First()
{
    d->checkActive();
    d->checkBrowseMode(*this);
    d->first();
}

void DataSet::Last()
{
    d->checkActive();
    d->checkBrowseMode(*this);
    // The cursor goes to the last row with EOF already set; BOF is set only when the view is
    // empty.
    d->cur = long(d->view.size()) - 1;
    d->eof = true;
    d->bof = d->view.empty();
}

void DataSet::Next()
{
    d->checkActive();
    d->checkBrowseMode(*this);
    // At the last row, Next only sets EOF and does not move.
    if (d->cur + 1 < long(d->view.size())) {
        ++d->cur;
        d->bof = false;
    } else {
        d->eof = true;
    }
}

void DataSet::Prior()
{
    d->checkActive();
    d->checkBrowseMode(*this);
    // At the first row, Prior only sets BOF.
    if (d->cur > 0) {
        --d->cur;
        d->eof = false;
    } else {
        d->bof = true;
    }
}

bool DataSet::Eof() const { return !d->active || d->eof; }
bool DataSet::Bof() const { return !d->active || d->bof; }

int DataSet::RecNo() const
{
    if (!d->active || d->view.empty() || d->cur < 0)
        return 0;
    // The position is 1-based within the filtered, sorted view, not the storage row.
    return int(d->cur + 1);
}

void DataSet::SetRecNo(int recNo)
{
    d->checkActive();
    d->checkBrowseMode(*this);
    if (d->view.empty())
        return;
    // Out-of-range numbers are clamped, e.g. 0 goes to the first row and 999 in a 10-row view to
    // the last.
    d->cur = std::clamp(long(recNo) - 1, 0L, long(d->view.size()) - 1);
    d->bof = d->eof = false;
}

int DataSet::RecordCount() const
{
    d->checkActive();
    // Counts only the rows the filter lets through.
    return int(d->view.size());
}

bool DataSet::IsEmpty() const { return !d->active || d->view.empty(); }

// ---- editing

void DataSet::Append()
{
    d->checkActive();
    d->checkBrowseMode(*this);
    // The new record starts all null and reaches storage at the end when posted.
    d->buf.assign(d->defs.size(), Value());
    d->appending = true;
    d->state = State::Insert;
    d->eof = true;
}

void DataSet::Insert()
{
    d->checkActive();
    d->checkBrowseMode(*this);
    const long r = d->currentRow();
    d->buf.assign(d->defs.size(), Value());
    // With no current row, Insert becomes an append. Otherwise the new row is placed before the
    // current storage row.
    d->appending = r < 0;
    d->insertAt = r < 0 ? d->rows : size_t(r);
    d->state = State::Insert;
}

void DataSet::Edit()
{
    d->checkActive();
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    const long r = d->currentRow();
    // Edit on an empty dataset, or with no current row, starts an insert instead.
    if (r < 0) {
        Insert();
        return;
    }
    d->buf.resize(d->defs.size());
    for (size_t i = 0; i < d->defs.size(); ++i)
        d->buf[i] = d->cols[i].value(size_t(r));
    d->editRow = size_t(r);
    d->state = State::Edit;
}

void DataSet::Post()
{
    d->checkActive();
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    // Required fields are checked before any change, so a failure leaves the state and the buffer
    // as they were.
    for (size_t i = 0; i < d->defs.size(); ++i)
        if (d->defs[i].required && d->buf[i].isNull())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(d->defs[i].name));

    size_t row;
    if (d->state == State::Edit) {
        row = d->editRow;
    } else if (d->appending) {
        d->appendStorageRow();
        row = d->rows - 1;
    } else {
        row = d->insertAt;
        // Inserting in the middle shifts every later storage row up by one.
        for (Column &c : d->cols)
            c.insertNull(row);
        ++d->rows;
    }
    // Buffer values were converted by SetValue, so they already match each column's type.
    for (size_t i = 0; i < d->cols.size(); ++i)
        d->cols[i].set(row, d->buf[i]);

    const bool wasEdit = d->state == State::Edit;
    const bool appended = !wasEdit && d->appending;
    d->state = State::Browse;
    d->buf.clear();

    // A natural view with an append only gains the new row at its end; there is no full rebuild.
    if (d->natural() && appended) {
        d->view.push_back(uint32_t(row));
        d->cur = long(d->view.size()) - 1;
        d->bof = d->eof = false;
        return;
    }
    // A natural edit keeps the view as it is. Inserts, filters and sorts rebuild it, since the row
    // may move or disappear, and positionOn then seeks the posted row.
    if (!d->natural() || !wasEdit)
        d->rebuildView();
    d->positionOn(row);
}

void DataSet::Cancel()
{
    if (d->state == State::Edit || d->state == State::Insert) {
        d->state = State::Browse;
        d->buf.clear();
        // The cursor gives up the EOF that Append set, when a row is current.
        if (d->cur >= 0)
            d->eof = false;
    }
}

void DataSet::Delete()
{
    d->checkActive();
    // Deleting during Insert only discards the new record. In Edit the changes are dropped and the
    // row is then deleted.
    if (d->state == State::Insert) {
        Cancel();
        return;
    }
    Cancel();
    const long r = d->currentRow();
    if (r < 0)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    for (Column &c : d->cols)
        c.erase(size_t(r));
    --d->rows;
    d->view.erase(d->view.begin() + d->cur);
    // Storage rows above the deleted one move down, so their view entries are decremented instead
    // of rebuilding the view.
    for (uint32_t &v : d->view)
        if (v > uint32_t(r))
            --v;
    if (d->view.empty()) {
        d->cur = -1;
        d->bof = d->eof = true;
    } else {
        // The cursor keeps its position, or moves to the new last row.
        d->cur = std::min(d->cur, long(d->view.size()) - 1);
        d->bof = d->eof = false;
    }
}

void DataSet::EmptyDataSet()
{
    d->checkActive();
    Cancel();
    // Structure, filter and index stay; only the rows go.
    d->clearRows();
}

// ---- filter

void DataSet::SetFilter(const QString &expression)
{
    // The text is stored even while closed or unfiltered, and compiled when the dataset is loaded
    // or filtering is turned on.
    if (d->active)
        d->checkBrowseMode(*this);
    const QString old = d->filterText;
    d->filterText = expression;
    if (!d->active || !d->filtered)
        return;
    try {
        d->compileFilter();
    } catch (...) {
        d->filterText = old;
        d->compileFilter();
        throw;
    }
    d->rebuildView();
    d->first();
}

const QString &DataSet::Filter() const { return d->filterText; }

void DataSet::SetFiltered(bool on)
{
    if (d->active)
        d->checkBrowseMode(*this);
    if (on == d->filtered)
        return;
    d->filtered = on;
    if (!d->active)
        return;
    try {
        d->compileFilter();
    } catch (...) {
        // On failure the flag reverts. The old view stays, with no predicate.
        d->filtered = !on;
        d->pred.reset();
        throw;
    }
    d->rebuildView();
    d->first();
}

bool DataSet::Filtered() const { return d->filtered; }

void DataSet::SetFilterCaseInsensitive(bool on)
{
    if (on == d->filterCI)
        return;
    d->filterCI = on;
    // A change takes effect at once only when the dataset is active and filtered.
    if (d->active && d->filtered) {
        d->checkBrowseMode(*this);
        d->compileFilter();
        d->rebuildView();
        d->first();
    }
}

// ---- indexes

void DataSet::AddIndex(const QString &name, const QString &fields, bool descending)
{
    // Field names are checked only while active; a closed dataset accepts any list.
    if (d->active)
        d->resolveFields(fields);  // raises for an unknown field
    for (IndexDef &def : d->indexDefs) {
        if (def.name.compare(name, Qt::CaseInsensitive) == 0) {
            def.fields = fields;
            def.descending = descending;
            // Redefining the current index re-sorts at once. A new index is only recorded.
            if (def.name.compare(d->indexName, Qt::CaseInsensitive) == 0)
                d->applyIndex(*this);
            return;
        }
    }
    d->indexDefs.push_back(IndexDef{name, fields, descending});
}

const std::vector<IndexDef> &DataSet::IndexDefs() const { return d->indexDefs; }

void DataSet::ClearIndexDefs()
{
    d->indexDefs.clear();
    if (!d->indexName.isEmpty()) {
        d->indexName.clear();
        // The index field names are kept, so they take over as the sort.
        d->applyIndex(*this);
    }
}

void DataSet::SetIndexName(const QString &name)
{
    if (!name.isEmpty()) {
        const auto it = std::find_if(d->indexDefs.begin(), d->indexDefs.end(), [&](const IndexDef &def) {
            return def.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        // An unknown name raises before anything changes. An empty name removes sorting, since the
        // field names are cleared too.
        if (it == d->indexDefs.end())
            throw EDatabaseError(d->prefix() + QStringLiteral("Index '%1' not found").arg(name));
    }
    const QString oldName = d->indexName, oldFields = d->indexFieldNames;
    d->indexName = name;
    d->indexFieldNames.clear();
    try {
        d->applyIndex(*this);
    } catch (...) {
        d->indexName = oldName;
        d->indexFieldNames = oldFields;
        d->applyIndex(*this);
        throw;
    }
}

const QString &DataSet::IndexName() const { return d->indexName; }

void DataSet::SetIndexFieldNames(const QString &fields)
{
    if (d->active)
        d->resolveFields(fields);
    d->indexFieldNames = fields;
    // Setting field names drops any named index.
    d->indexName.clear();
    d->applyIndex(*this);
}

const QString &DataSet::IndexFieldNames() const { return d->indexFieldNames; }
QString DataSet::CurrentIndexFields() const { return d->currentIndexFields(); }
bool DataSet::CurrentIndexDescending() const { return d->currentDescending(); }

bool DataSet::FindKey(const std::vector<QString> &keyValues)
{
    d->checkActive();
    d->checkBrowseMode(*this);
    const std::vector<int> fields = d->resolveFields(d->currentIndexFields());
    if (fields.empty())
        throw EDatabaseError(d->prefix() + QStringLiteral("No index currently active"));
    std::vector<Value> values;
    std::vector<int> used;
    // Key values are matched in order against the leading index fields; extra values are ignored.
    // For example, with index "UF;CIDADE", FindKey({"SP"}) searches on UF alone.
    for (size_t i = 0; i < keyValues.size() && i < fields.size(); ++i) {
        used.push_back(fields[i]);
        values.emplace_back(keyValues[i]);
    }
    QStringList names;
    for (int f : used)
        names << d->defs[size_t(f)].name;
    return Locate(names.join(QChar(';')), values);
}

bool DataSet::Locate(const QString &fields, const std::vector<Value> &values)
{
    d->checkActive();
    d->checkBrowseMode(*this);
    const std::vector<int> cols = d->resolveFields(fields);
    std::vector<std::unique_ptr<Pred>> preds;
    for (size_t i = 0; i < cols.size(); ++i) {
        // A field with no value given is searched as null, which compiles to IS NULL.
        const Value v = i < values.size() ? values[i] : Value();
        try {
            preds.push_back(d->compileLiteralCompare(cols[i], filter::CmpOp::Eq, v, false));
        } catch (const EDatabaseError &) {
            // An unconvertible value returns false without moving the cursor.
            return false;  // a value that cannot match the field
        }
    }
    // The search follows view order and is case-sensitive; the first match becomes current.
    for (size_t pos = 0; pos < d->view.size(); ++pos) {
        const size_t r = d->view[pos];
        bool all = true;
        for (const auto &p : preds)
            if (!p->eval(r)) {
                all = false;
                break;
            }
        if (all) {
            d->cur = long(pos);
            d->bof = d->eof = false;
            return true;
        }
    }
    return false;
}

// ---- loading

void DataSet::BeginLoad(std::vector<FieldDef> defs)
{
    // Close runs first, so old predicates pointing into `cols` are gone before the columns are
    // rebuilt.
    Close();
    d->defs = std::move(defs);
    d->buildColumns();
    d->loading = true;
}

void DataSet::LoadAppendRow()
{
    d->appendStorageRow();
}

void DataSet::LoadSetInt(int col, int64_t v)
{
    Column &c = d->loadColumn(col);
    const size_t r = d->rows - 1;
    switch (c.kind) {
    // Int and Dbl kinds take the number as their stored form. A Date column reads it as a Julian
    // day and BCD as units, which is how fill passes Decimals.
    case Kind::Int: c.ints[r] = v; c.nulls.set(r, false); break;
    case Kind::Dbl: c.dbls[r] = double(v); c.nulls.set(r, false); break;
    default: c.set(r, convertForField(d->defs[size_t(col)], Value(v))); break;
    }
}

void DataSet::LoadSetDouble(int col, double v)
{
    Column &c = d->loadColumn(col);
    const size_t r = d->rows - 1;
    if (c.kind == Kind::Dbl) {
        c.dbls[r] = v;
        c.nulls.set(r, false);
    } else {
        c.set(r, convertForField(d->defs[size_t(col)], Value(v)));
    }
}

void DataSet::LoadSetText1252(int col, const char *bytes, size_t n)
{
    Column &c = d->loadColumn(col);
    const size_t r = d->rows - 1;
    // Bytes go into text and byte columns as they are, with text cells marked as 1252.
    if (c.kind == Kind::Text || c.kind == Kind::Bytes) {
        c.refs[r] = c.arena.add(bytes, n);
        c.nulls.set(r, false);
        if (c.kind == Kind::Text)
            c.utf8.set(r, false);
    } else {
        // Other columns decode the bytes and convert the text through the field rules.
        c.set(r, convertForField(d->defs[size_t(col)], Value(win1252::decode(std::string_view(bytes, n)))));
    }
}

void DataSet::LoadSetText(int col, const QString &v)
{
    Column &c = d->loadColumn(col);
    const size_t r = d->rows - 1;
    if (c.kind == Kind::Text)
        c.setText(r, v);
    else
        c.set(r, convertForField(d->defs[size_t(col)], Value(v)));
}

void DataSet::LoadSetBytes(int col, const char *bytes, size_t n)
{
    Column &c = d->loadColumn(col);
    const size_t r = d->rows - 1;
    // Raw bytes stored in a text column are taken as 1252 text.
    if (c.kind == Kind::Bytes || c.kind == Kind::Text) {
        c.refs[r] = c.arena.add(bytes, n);
        c.nulls.set(r, false);
        if (c.kind == Kind::Text)
            c.utf8.set(r, false);
    } else {
        c.set(r, convertForField(d->defs[size_t(col)], Value(QByteArray(bytes, qsizetype(n)))));
    }
}

void DataSet::LoadSetDate(int col, QDate v)
{
    Column &c = d->loadColumn(col);
    const size_t r = d->rows - 1;
    // An invalid date, time or timestamp is loaded as null.
    if (!v.isValid())
        c.set(r, Value());
    else if (c.type == FieldType::Date) {
        c.ints[r] = v.toJulianDay();
        c.nulls.set(r, false);
    }
    else
        c.set(r, convertForField(d->defs[size_t(col)], Value(v)));
}

void DataSet::LoadSetTime(int col, QTime v)
{
    Column &c = d->loadColumn(col);
    const size_t r = d->rows - 1;
    if (!v.isValid())
        c.set(r, Value());
    else if (c.type == FieldType::Time) {
        c.ints[r] = text::timeKey(v);
        c.nulls.set(r, false);
    }
    else
        c.set(r, convertForField(d->defs[size_t(col)], Value(v)));
}

void DataSet::LoadSetDateTime(int col, QDateTime v)
{
    Column &c = d->loadColumn(col);
    const size_t r = d->rows - 1;
    if (!v.isValid())
        c.set(r, Value());
    else if (c.type == FieldType::DateTime) {
        c.ints[r] = text::dateTimeKey(v.date(), v.time());
        c.nulls.set(r, false);
    }
    else
        c.set(r, convertForField(d->defs[size_t(col)], Value(v)));
}

void DataSet::LoadSetBool(int col, bool v)
{
    Column &c = d->loadColumn(col);
    const size_t r = d->rows - 1;
    if (c.type == FieldType::Boolean) {
        c.ints[r] = v ? 1 : 0;
        c.nulls.set(r, false);
    } else {
        c.set(r, convertForField(d->defs[size_t(col)], Value(v)));
    }
}

void DataSet::EndLoad()
{
    d->loading = false;
    d->active = true;
    d->state = State::Browse;
    // All rows are visible, in storage order, until the index and filter are applied.
    d->view.resize(d->rows);
    std::iota(d->view.begin(), d->view.end(), 0U);
    d->first();
    // An index on a field the new structure lacks is dropped; a filter that
    // does not fit it raises, leaving the rows unfiltered.
    try {
        // An index naming a field the new structure lacks is dropped entirely, both its name and
        // its field list.
        d->resolveSortKeys();
    } catch (const EDatabaseError &) {
        d->indexName.clear();
        d->indexFieldNames.clear();
        d->sortKeys.clear();
    }
    // A filter that fails to compile raises here. The dataset is then already active, with no
    // predicate and an unsorted view.
    d->compileFilter();
    d->rebuildView();
    d->first();
}

// ---- raw access

int DataSet::StorageRowCount() const { return d->active ? int(d->rows) : 0; }

Value DataSet::StorageValue(int storageRow, int col) const
{
    // Reads storage directly, ignoring the view, the cursor and any edit buffer.
    if (storageRow < 0 || size_t(storageRow) >= d->rows)
        badIndex(storageRow);
    if (col < 0 || size_t(col) >= d->cols.size())
        badIndex(col);
    return d->cols[size_t(col)].value(size_t(storageRow));
}

// Returns -1 when there is no current row, including during Insert.
int DataSet::CurrentStorageRow() const { return int(d->currentRow()); }

} // namespace db
