#include "db/DataPacket.h"
#include "db/Exceptions.h"
#include "db/ValueText.h"
#include "db/Win1252.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace db {
namespace {

// ------------------------------------------------------------------ writing

// Characters XML 1.0 allows in a document, as text or as a reference.
bool xmlChar(char32_t cp)
{
    // Below U+0020 only TAB, LF and CR are XML characters; every other control is refused.
    if (cp < 0x20)
        return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    // Surrogate code points are not characters. A lone surrogate unit from a QString arrives here
    // as one and is refused.
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return false;
    // U+FFFE and U+FFFF are noncharacters, and anything above U+10FFFF is not Unicode at all.
    return cp != 0xFFFE && cp != 0xFFFF && cp <= 0x10FFFF;
}

// Characters a packet holds as blanks, as the court files hold them: those
// XML forbids (a packet holding one cannot be read back by any XML reader,
// ours included) and the C1 controls, where the bytes Windows-1252 leaves
// undefined are read.
bool writtenAsBlank(char32_t cp)
{
    // For example, U+0007 and U+0085 both become blanks, although XML allows U+0085; U+0009 is
    // kept.
    return !xmlChar(cp) || (cp >= 0x80 && cp <= 0x9F);
}

void appendCodePoint(QByteArray &out, char32_t cp)
{
    // Substitution comes before escaping, so a forbidden character becomes a plain space and is
    // never written as a reference the reader would refuse.
    if (writtenAsBlank(cp))
        cp = ' ';
    // These are the five predefined entities, so an attribute's quote characters and markup
    // characters in a value cannot end the value or the tag early.
    switch (cp) {
    case '&': out.append("&amp;"); return;
    case '<': out.append("&lt;"); return;
    case '>': out.append("&gt;"); return;
    case '"': out.append("&quot;"); return;
    case '\'': out.append("&apos;"); return;
    }
    // Only TAB, LF and CR reach this point. They are written as references because XML
    // attribute-value normalization turns a literal TAB, LF or CR into a space on reading, while a
    // reference survives. For example, LF becomes "&#010;".
    if (cp < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "&#%03u;", unsigned(cp));
        out.append(buf);
        return;
    }
    // A basic-plane character the code page holds becomes its single byte, matching decodeBytes,
    // which reads a packet without an encoding declaration as Windows-1252.
    if (cp < 0x10000 && win1252::canEncode(QChar(char16_t(cp)))) {
        out.append(win1252::encode(QString(QChar(char16_t(cp)))));
        return;
    }
    // Outside the code page: a character reference keeps it.
    out.append("&#");
    // A decimal reference, e.g. U+4E2D is written as "&#20013;".
    out.append(QByteArray::number(uint(cp)));
    out.append(';');
}

void appendEscaped(QByteArray &out, const QString &s)
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        // Fast path: printable ASCII other than the five escaped characters is copied byte for
        // byte.
        if (c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'') {
            out.append(char(c));
            continue;
        }
        char32_t cp = c;
        // A valid surrogate pair is combined so it becomes one reference, e.g. U+1F600 becomes
        // "&#128512;". A lone surrogate stays a single unit, which appendCodePoint writes as a
        // blank.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
            cp = QChar::surrogateToUcs4(c, s.at(i + 1).unicode());
            ++i;
        }
        appendCodePoint(out, cp);
    }
}

// Only the value is escaped. The name is appended raw, so callers pass fixed ASCII attribute
// names.
void appendAttr(QByteArray &out, const char *name, const QString &value)
{
    out.append(' ');
    out.append(name);
    out.append("=\"");
    appendEscaped(out, value);
    out.append('"');
}

QString twoDigits(int v) { return QString::number(v).rightJustified(2, QChar('0')); }

// Dates are written as YYYYMMDD, e.g. 7 March 2015 becomes "20150307". This is the 8-character
// form parsePacketDate reads first.
QString packetDate(QDate d)
{
    return QString::number(d.year()).rightJustified(4, QChar('0')) + twoDigits(d.month()) + twoDigits(d.day());
}

// Milliseconds follow the seconds with no separator, e.g. 09:05:03.042 becomes "09:05:03042". This
// is the 11-character form parsePacketTime reads.
QString packetTime(QTime t)
{
    return twoDigits(t.hour()) + QChar(':') + twoDigits(t.minute()) + QChar(':') + twoDigits(t.second())
        + QString::number(t.msec()).rightJustified(3, QChar('0'));
}

// Without the padding of a fixed-length field (characters written as
// blanks count as blanks).
QString trimRight(const QString &s)
{
    // Walks back from the end over spaces and over characters appendCodePoint would turn into
    // blanks, e.g. "AB \x01" becomes "AB".
    qsizetype n = s.size();
    while (n > 0) {
        const char16_t c = s.at(n - 1).unicode();
        // A low surrogate on its own would count as a blank. Stopping at a valid pair keeps a
        // trailing supplementary character from being cut in half.
        if (QChar::isLowSurrogate(c) && n > 1 && QChar::isHighSurrogate(s.at(n - 2).unicode()))
            break;  // a character beyond the basic plane
        if (c != u' ' && !writtenAsBlank(c))
            break;
        --n;
    }
    return s.left(n);
}

// Text of one non-null value in a ROW attribute.
QString packetValue(const FieldDef &def, const Value &v)
{
    const Value::Storage &s = v.storage();
    switch (def.type) {
    // Only FixedChar loses its trailing padding. String and Memo values keep trailing spaces, so
    // they read back unchanged.
    case FieldType::FixedChar: return trimRight(v.toString());
    case FieldType::String:
    case FieldType::Memo: return v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: return QString::number(v.toInt64());
    // BCD is written at the field's scale with a '.' separator, whatever the locale.
    case FieldType::BCD: return v.toDecimal(def.scale).toString(QChar('.'));
    case FieldType::Float: return text::formatDouble(v.toDouble(), QChar('.'));
    // Column::value builds a bool, QTime or QByteArray for Boolean, Time and Blob fields, so these
    // std::get calls match what StorageValue returns.
    case FieldType::Boolean: return std::get<bool>(s) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Date: return packetDate(v.toDate());
    case FieldType::Time: return packetTime(std::get<QTime>(s));
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        return packetDate(dt.date()) + QChar('T') + packetTime(dt.time());
    }
    // Blobs are written as Base64, which readValue decodes back into bytes.
    case FieldType::Blob: return QString::fromLatin1(std::get<QByteArray>(s).toBase64());
    }
    return v.toString();
}

// Declared width of a text field; a field without a size gets its longest value.
int textWidth(const DataSet &ds, int col)
{
    // A declared size wins. Without one, the width is the longest stored value in UTF-16 units,
    // with a minimum of 1: an empty dataset gets WIDTH 1, and values of 3 and 12 characters get
    // WIDTH 12.
    const FieldDef &f = ds.FieldDefs()[size_t(col)];
    if (f.size > 0)
        return f.size;
    qsizetype w = 1;
    for (int r = 0; r < ds.StorageRowCount(); ++r)
        w = std::max(w, ds.StorageValue(r, col).toString().size());
    return int(w);
}

// Maps each field type to the packet's fieldtype, SUBTYPE, DECIMALS and WIDTH attributes;
// fieldDefOf maps them back.
void appendFieldDef(QByteArray &out, const FieldDef &f, int textWidth)
{
    out.append("<FIELD");
    appendAttr(out, "attrname", f.name);
    const char *type = "string";
    const char *subtype = nullptr;
    bool width = false;
    bool decimals = false;
    switch (f.type) {
    case FieldType::String: width = true; break;
    case FieldType::FixedChar: subtype = "FixedChar"; width = true; break;
    case FieldType::SmallInt: type = "i2"; break;
    case FieldType::Integer: type = "i4"; break;
    case FieldType::BigInt: type = "i8"; break;
    // BCD takes its WIDTH from the declared size and writes it only when one is declared. String
    // and FixedChar always get the textWidth passed in.
    case FieldType::BCD: type = "fixed"; decimals = true; width = f.size > 0; break;
    case FieldType::Float: type = "r8"; break;
    case FieldType::Date: type = "date"; break;
    case FieldType::Time: type = "time"; break;
    case FieldType::DateTime: type = "dateTime"; break;
    case FieldType::Boolean: type = "boolean"; break;
    case FieldType::Memo: type = "bin.hex"; subtype = "Text"; break;
    case FieldType::Blob: type = "bin.hex"; subtype = "Binary"; break;
    }
    appendAttr(out, "fieldtype", QString::fromLatin1(type));
    if (f.required)
        appendAttr(out, "required", QStringLiteral("true"));
    if (decimals)
        appendAttr(out, "DECIMALS", QString::number(f.scale));
    if (subtype)
        appendAttr(out, "SUBTYPE", QString::fromLatin1(subtype));
    if (width)
        appendAttr(out, "WIDTH", QString::number(f.type == FieldType::BCD ? f.size : textWidth));
    // Lines end in CRLF throughout the written packet.
    out.append("/>\r\n");
}

// ------------------------------------------------------------------ reading

[[noreturn]] void malformed(const QString &why)
{
    // Every read failure becomes an EDatabaseError with this common prefix; LoadFromFile later
    // adds the file name in front.
    throw EDatabaseError(QStringLiteral("Pacote de dados XML inválido: %1").arg(why));
}

QString decodeBytes(const QByteArray &xml)
{
    // A UTF-8 byte-order mark is dropped before decoding.
    if (xml.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(xml.constData() + 3, xml.size() - 3);
    // Either UTF-16 byte-order mark hands the whole buffer to Qt's UTF-16 decoder.
    if (xml.startsWith("\xFF\xFE") || xml.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringConverter::Utf16);
        return dec(xml);
    }
    // Only an XML declaration naming utf-8 or utf8 selects UTF-8. Any other declared encoding, and
    // no declaration at all, falls through to Windows-1252.
    if (xml.startsWith("<?xml")) {
        const qsizetype end = xml.indexOf("?>");
        // Without a "?>", only the first 200 bytes are searched. Lower-casing lets
        // "Encoding='UTF-8'" match as well.
        const QByteArray decl = xml.left(end < 0 ? 200 : end).toLower();
        const qsizetype e = decl.indexOf("encoding");
        if (e >= 0) {
            qsizetype q = e + 8;
            // Skips blanks and '=' between the word and the quote, so encoding = "UTF-8" yields
            // enc "utf-8".
            while (q < decl.size() && (decl[q] == ' ' || decl[q] == '='))
                ++q;
            if (q < decl.size() && (decl[q] == '"' || decl[q] == '\'')) {
                const char quote = decl[q];
                const qsizetype close = decl.indexOf(quote, q + 1);
                const QByteArray enc = decl.mid(q + 1, close < 0 ? -1 : close - q - 1).trimmed();
                // The buffer is decoded whole here, because no byte-order mark precedes the
                // declaration.
                if (enc == "utf-8" || enc == "utf8")
                    return QString::fromUtf8(xml);
            }
        }
    }
    return win1252::decode(xml);
}

// Packets written before control characters were blanked (a log holding
// "&#011;", or the raw character; a raw 0x81 byte) are read with those
// characters as blanks, as they would be written now; nothing else in the
// packet changes. One pass into a new text: an old log holds hundreds of
// thousands of them.
QString forbiddenCharactersAsBlanks(const QString &text)
{
    // Works on the raw UTF-16 units. `out` stays null until the first replacement, so a text with
    // nothing to blank is returned unchanged without being rebuilt.
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    QString out;
    qsizetype copied = 0;  // p[copied, i) is still to be appended as it stands
    // Appends the pending run and the replacement, then moves `copied` past the replaced span (one
    // unit, or a whole reference).
    const auto blankFrom = [&](qsizetype i, QLatin1String blank, qsizetype next) {
        if (out.isNull())
            out.reserve(n);
        out.append(QStringView(p + copied, i - copied));
        out.append(blank);
        copied = next;
    };
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = p[i];
        // Supplementary characters are skipped as a pair, so their halves are not taken for lone
        // surrogates and blanked.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            i += 2;  // a character beyond the basic plane
            continue;
        }
        // A raw forbidden character or C1 control becomes one space.
        if (writtenAsBlank(c)) {
            blankFrom(i, QLatin1String(" "), i + 1);
            ++i;
            continue;
        }
        // Only "&#" starts a numeric reference. Named entities and ordinary text pass through
        // untouched.
        if (c != u'&' || i + 1 >= n || p[i + 1] != u'#') {
            ++i;
            continue;
        }
        qsizetype j = i + 2;
        // A reference is hexadecimal after "x" or "X" and decimal otherwise.
        const bool hex = j < n && (p[j] == u'x' || p[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        char32_t cp = 0;
        bool big = false;
        for (; j < n; ++j) {
            const char16_t h = p[j];
            int d = -1;
            if (h >= u'0' && h <= u'9')
                d = h - u'0';
            else if (hex && h >= u'a' && h <= u'f')
                d = h - u'a' + 10;
            else if (hex && h >= u'A' && h <= u'F')
                d = h - u'A' + 10;
            if (d < 0)
                break;
            // Once the value passes U+10FFFF, accumulation stops so cp cannot overflow. Such a
            // reference is left as written, for the XML reader to judge.
            big = big || cp > 0x10FFFF;
            if (!big)
                cp = cp * (hex ? 16 : 10) + char32_t(d);
        }
        // A reference is replaced only when it has at least one digit, ends in ';', is in range
        // and names a blanked character. For example, "&#011;" has cp 11 and becomes "&#32;";
        // "&#x41;" is left as it is.
        if (j > digits && j < n && p[j] == u';' && !big && writtenAsBlank(cp)) {
            blankFrom(i, QLatin1String("&#32;"), j + 1);
            i = j + 1;
        } else {
            // For example, in "&#12&#011;" the digits stop at the second '&'. The scan resumes
            // there, so the second reference is still examined.
            i = j;  // what ended the digits may begin a reference of its own
        }
    }
    // Every replacement sets `copied` to at least 1, so zero means the text was never touched.
    if (copied == 0)
        return text;
    out.append(QStringView(p + copied, n - copied));
    return out;
}

// Element names compare without regard to case (a hand-edited
// "</datapacket>" closes "<DATAPACKET>"): they are read in capitals. A '<'
// stands only before a name, "/", "!" or "?" in a well-formed packet.
void elementNamesInCapitals(QString &text)
{
    // Rewrites in place. Only the name right after '<' or '</' is upper-cased; the loop stops at
    // the first blank, '>' or '/', so attribute names and values keep their case. Comments,
    // DOCTYPE and declarations ('<!', '<?') are skipped.
    QChar *p = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != u'<')
            continue;
        qsizetype j = i + 1;
        if (j < n && p[j] == u'/')
            ++j;
        if (j < n && (p[j] == u'!' || p[j] == u'?'))
            continue;
        for (; j < n && !p[j].isSpace() && p[j] != u'>' && p[j] != u'/' && p[j] != u'<'; ++j)
            p[j] = p[j].toUpper();
        // Resumes the scan after the name just rewritten.
        i = j - 1;
    }
}

// Returns the first attribute whose name matches ignoring case. A missing attribute gives a null
// string, which reads as empty and as 0 through toInt.
QString attrValue(const QXmlStreamAttributes &t, const char *name)
{
    for (const QXmlStreamAttribute &a : t) {
        if (a.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return a.value().toString();
    }
    return QString();
}

// Field definition of a FIELD element; false for kinds the dataset cannot hold.
bool fieldDefOf(const QXmlStreamAttributes &t, FieldDef &f)
{
    // The name comes from "attrname", or else "fieldname"; a field with neither raises. The type
    // is compared in lower case, and an empty type reads as string.
    f = FieldDef();
    f.name = attrValue(t, "attrname");
    if (f.name.isEmpty())
        f.name = attrValue(t, "fieldname");
    if (f.name.isEmpty())
        malformed(QStringLiteral("campo sem nome (attrname)"));
    const QString type = attrValue(t, "fieldtype").toLower();
    const QString subtype = attrValue(t, "SUBTYPE").toLower();
    const int width = attrValue(t, "WIDTH").toInt();
    f.required = attrValue(t, "required").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (type == u"string" || type == u"string.uni" || type.isEmpty()) {
        // A subtype starting with "fixed" (such as "FixedChar") makes a CHAR field. Any other
        // string is variable-length with its WIDTH as size.
        f.type = subtype.startsWith(u"fixed") ? FieldType::FixedChar : FieldType::String;
        f.size = width;
    } else if (type == u"i1" || type == u"ui1" || type == u"i2") {
        f.type = FieldType::SmallInt;
    } else if (type == u"ui2" || type == u"i4") {
        f.type = FieldType::Integer;
    } else if (type == u"ui4" || type == u"i8") {
        f.type = FieldType::BigInt;
    } else if (type == u"r8" || type == u"r4") {
        f.type = FieldType::Float;
    } else if (type == u"fixed" || type == u"fixedfmt") {
        f.type = FieldType::BCD;
        // DECIMALS is clamped into 0..18, e.g. DECIMALS="25" gives scale 18 and a missing
        // attribute gives 0.
        f.scale = std::clamp(attrValue(t, "DECIMALS").toInt(), 0, 18);
        f.size = width;
    } else if (type == u"boolean") {
        f.type = FieldType::Boolean;
    } else if (type == u"date") {
        f.type = FieldType::Date;
    } else if (type == u"time") {
        f.type = FieldType::Time;
    } else if (type == u"datetime" || type == u"sqldatetime") {
        f.type = FieldType::DateTime;
    } else if (type == u"bin.hex") {
        // bin.hex is Memo when the subtype mentions text or memo, and Blob for anything else,
        // including no subtype.
        f.type = (subtype.contains(u"text") || subtype.contains(u"memo")) ? FieldType::Memo : FieldType::Blob;
    } else if (type == u"nested") {
        // Nested fields are left out of the definitions. Their ROW attributes then match no field
        // and are skipped in parsePacket.
        return false;
    } else {
        // An unknown type is read as a variable-length string with its WIDTH.
        f.type = FieldType::String;
        f.size = width;
    }
    return true;
}

bool parsePacketDate(QStringView s, QDate &d)
{
    // An 8-character value is read only as YYYYMMDD. "20150230" fails because the date is invalid,
    // and readValue then raises.
    if (s.size() == 8) {
        bool ok = false;
        const int y = s.left(4).toInt(&ok);
        if (ok) {
            const int m = s.mid(4, 2).toInt(&ok);
            if (ok) {
                const int day = s.mid(6, 2).toInt(&ok);
                d = QDate(y, m, day);
                return ok && d.isValid();
            }
        }
        return false;
    }
    // Any other length goes to the general date parser.
    return text::parseDate(s, d);
}

bool parsePacketTime(QStringView s, QTime &t)
{
    // HH:MM:SSmmm, also HH:MM:SS and HH:MM:SS.mmm
    if (s.size() == 11 && s[2] == u':' && s[5] == u':') {
        // The 11-character form splits "09:05:03042" into 9 h, 5 min, 3 s and 42 ms.
        bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
        t = QTime(s.left(2).toInt(&ok1), s.mid(3, 2).toInt(&ok2), s.mid(6, 2).toInt(&ok3), s.mid(8, 3).toInt(&ok4));
        return ok1 && ok2 && ok3 && ok4 && t.isValid();
    }
    return text::parseTime(s, t);
}

Value readValue(const FieldDef &f, const QString &s)
{
    auto bad = [&]() -> EDatabaseError {
        return EDatabaseError(QStringLiteral("Pacote de dados XML inválido: valor \"%1\" do campo %2").arg(s, f.name));
    };
    // For non-text fields, blank text means null. Text fields keep the value exactly as written,
    // spaces included.
    if (f.type != FieldType::String && f.type != FieldType::FixedChar && f.type != FieldType::Memo
        && s.trimmed().isEmpty())
        return Value();
    switch (f.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: return Value(s);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: {
        int64_t v = 0;
        if (!text::parseInt64(s, v))
            throw bad();
        return Value(v);
    }
    case FieldType::Float: {
        double v = 0;
        if (!text::parseDouble(s, v))
            throw bad();
        return Value(v);
    }
    case FieldType::BCD:
        try {
            // A BCD value that does not parse at the field's scale is reported as a packet error
            // naming the value and the field.
            return Value(Decimal::parse(s, f.scale));
        } catch (const EConvertError &) {
            throw bad();
        }
    case FieldType::Boolean: {
        bool b = false;
        if (!text::parseBool(s, b))
            throw bad();
        return Value(b);
    }
    case FieldType::Date: {
        QDate d;
        if (!parsePacketDate(QStringView(s).trimmed(), d))
            throw bad();
        return Value(d);
    }
    case FieldType::Time: {
        QTime t;
        if (!parsePacketTime(QStringView(s).trimmed(), t))
            throw bad();
        return Value(t);
    }
    case FieldType::DateTime: {
        const QStringView v = QStringView(s).trimmed();
        // Date and time are split at 'T', or else at a space. Without either, the whole value is a
        // date at midnight, e.g. "20150307" gives 2015-03-07 00:00.
        qsizetype sep = v.indexOf(u'T');
        if (sep < 0)
            sep = v.indexOf(u' ');
        QDate d;
        QTime t(0, 0);
        if (sep < 0 ? !parsePacketDate(v, d) : (!parsePacketDate(v.left(sep), d) || !parsePacketTime(v.mid(sep + 1), t)))
            throw bad();
        // Timestamps are held in UTC, so no local-time shift applies on reading.
        return Value(QDateTime(d, t, Qt::UTC));
    }
    case FieldType::Blob: {
        // Blob text that is not valid Base64 is kept as its Windows-1252 bytes instead of failing.
        const auto r = QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return Value(r ? *r : win1252::encode(s));
    }
    }
    return Value(s);
}

// Each row has one slot per field defined when that ROW was read; slots with no attribute stay
// null.
struct Packet {
    std::vector<FieldDef> defs;
    std::vector<std::vector<Value>> rows;
};

[[noreturn]] void failAt(const QXmlStreamReader &r, const QString &why)
{
    // Adds the reader's current line to the message.
    malformed(QStringLiteral("%1 (linha %2)").arg(why).arg(r.lineNumber()));
}

// Text fields hold at most their declared width (none declared: any length).
void checkWidth(const QXmlStreamReader &r, const FieldDef &f, const QString &value)
{
    // Only String and FixedChar with a declared size are checked. For example, WIDTH="3" with
    // "ABCD" raises, naming 4 characters and a width of 3. Memo values are never checked.
    if ((f.type == FieldType::String || f.type == FieldType::FixedChar) && f.size > 0 && value.size() > f.size)
        failAt(r, QStringLiteral("o valor do campo %1 tem %2 caracteres, mais que a largura declarada (%3)")
                      .arg(f.name)
                      .arg(value.size())
                      .arg(f.size));
}

Packet parsePacket(const QByteArray &xml)
{
    // Decoding must come first so blanking sees characters rather than bytes. Capitalizing must
    // precede the reader so end tags match start tags in any case.
    QString text = forbiddenCharactersAsBlanks(decodeBytes(xml));
    elementNamesInCapitals(text);
    QXmlStreamReader r(text);
    Packet p;
    // Names of the open elements. Its depth pins each element's place: FIELD only under
    // DATAPACKET/METADATA/FIELDS, ROW only under DATAPACKET/ROWDATA.
    QStringList stack;
    // Exact names are tried first, then any case, so an attribute "Nome" still fills a field
    // "NOME". With two fields of the same name, the later insert wins.
    QHash<QString, int> byName;      // exact attribute names
    QHash<QString, int> byUpper;     // fallback, any case
    bool sawRoot = false, sawFields = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        // A DOCTYPE is refused outright, so no entity is ever declared.
        case QXmlStreamReader::DTD:
            // Nothing declared there is wanted: no entity is expanded and no
            // outside file is read.
            failAt(r, QStringLiteral("declaração DOCTYPE não é aceita"));
        case QXmlStreamReader::EntityReference:
            // An entity reference reported as a token raises rather than being read as text.
            failAt(r, QStringLiteral("entidade \"%1\" não é aceita").arg(r.name()));
        case QXmlStreamReader::EndElement:
            // This pops what StartElement pushed. The reader reports only properly matched end
            // tags.
            stack.removeLast();
            break;
        case QXmlStreamReader::StartElement: {
            const QString name = r.name().toString();
            const QString parent = stack.isEmpty() ? QString() : stack.last();
            const QXmlStreamAttributes attrs = r.attributes();
            if (stack.isEmpty()) {
                // The root must be DATAPACKET, in any case, since names were capitalized.
                if (name != u"DATAPACKET")
                    failAt(r, QStringLiteral("esperado <DATAPACKET>, encontrado <%1>").arg(name));
                sawRoot = true;
            } else if (name == u"FIELD" && parent == u"FIELDS" && stack.size() == 3 && stack[1] == u"METADATA") {
                FieldDef f;
                if (fieldDefOf(attrs, f)) {
                    const int idx = int(p.defs.size());
                    byName.insert(f.name, idx);
                    byUpper.insert(f.name.toUpper(), idx);
                    p.defs.push_back(std::move(f));
                }
            } else if (name == u"FIELDS" && parent == u"METADATA" && stack.size() == 2) {
                sawFields = true;
            } else if (name == u"ROW" && parent == u"ROWDATA" && stack.size() == 2) {
                // The row starts as all nulls; each attribute naming a field fills its slot after
                // the width check.
                std::vector<Value> row(p.defs.size());
                for (const QXmlStreamAttribute &a : attrs) {
                    const QString k = a.name().toString();
                    int idx = byName.value(k, -1);
                    if (idx < 0)
                        idx = byUpper.value(k.toUpper(), -1);
                    if (idx < 0)
                        continue;  // RowState and the like
                    const FieldDef &f = p.defs[size_t(idx)];
                    const QString v = a.value().toString();
                    checkWidth(r, f, v);
                    row[size_t(idx)] = readValue(f, v);
                }
                p.rows.push_back(std::move(row));
            }
            // The element is pushed after handling, so `parent` above is the element that encloses
            // it.
            stack.append(name);
            break;
        }
        default:
            break;
        }
    }
    if (r.hasError()) {
        // The most specific message is chosen first: an unclosed element is named; blank content
        // is reported as not a packet; anything else gives the reader's line, column and message.
        if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError && !stack.isEmpty())
            malformed(QStringLiteral("marca <%1> não fechada").arg(stack.last()));
        if (!sawRoot && text.trimmed().isEmpty())
            malformed(QStringLiteral("o conteúdo não é um pacote de dados (falta <DATAPACKET>)"));
        malformed(QStringLiteral("XML malformado na linha %1, coluna %2: %3")
                      .arg(r.lineNumber())
                      .arg(r.columnNumber())
                      .arg(r.errorString()));
    }
    if (!sawRoot)
        malformed(QStringLiteral("o conteúdo não é um pacote de dados (falta <DATAPACKET>)"));
    // A FIELDS element with at least one usable field is required. A packet whose fields are all
    // nested fails here.
    if (!sawFields || p.defs.empty())
        malformed(QStringLiteral("nenhum campo definido (METADATA/FIELDS)"));
    return p;
}

void fill(DataSet &ds, Packet &p)
{
    // BeginLoad closes the dataset and installs the packet's structure; EndLoad makes it active
    // again.
    ds.BeginLoad(p.defs);
    for (const std::vector<Value> &row : p.rows) {
        ds.LoadAppendRow();
        for (size_t c = 0; c < row.size(); ++c) {
            const Value &v = row[c];
            if (v.isNull())
                continue;
            const int col = int(c);
            const Value::Storage &s = v.storage();
            // The case numbers must follow the order of the alternatives in Value::Storage; null
            // cells were skipped above.
            switch (s.index()) {
            case 1: ds.LoadSetInt(col, std::get<int64_t>(s)); break;
            // BCD goes in as its units, already at the field's scale because readValue parsed it
            // with that scale.
            case 2: ds.LoadSetInt(col, std::get<Decimal>(s).units); break;
            case 3: ds.LoadSetDouble(col, std::get<double>(s)); break;
            case 4: ds.LoadSetText(col, std::get<QString>(s)); break;
            case 5: ds.LoadSetDate(col, std::get<QDate>(s)); break;
            case 6: ds.LoadSetTime(col, std::get<QTime>(s)); break;
            case 7: ds.LoadSetDateTime(col, std::get<QDateTime>(s)); break;
            case 8: {
                const QByteArray &b = std::get<QByteArray>(s);
                ds.LoadSetBytes(col, b.constData(), size_t(b.size()));
                break;
            }
            case 9: ds.LoadSetBool(col, std::get<bool>(s)); break;
            }
        }
    }
    ds.EndLoad();
}

} // namespace

QByteArray SaveToXml(const DataSet &ds)
{
    // A closed dataset has no rows to write, so saving one raises.
    if (!ds.Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    const std::vector<FieldDef> &defs = ds.FieldDefs();
    QByteArray out;
    // The declaration names no encoding, which decodeBytes reads back as Windows-1252, the code
    // page appendCodePoint writes.
    out.append("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATAPACKET Version=\"2.0\">\r\n<METADATA>\r\n<FIELDS>\r\n");
    for (size_t c = 0; c < defs.size(); ++c) {
        const bool text = defs[c].type == FieldType::String || defs[c].type == FieldType::FixedChar;
        appendFieldDef(out, defs[c], text ? textWidth(ds, int(c)) : 0);
    }
    out.append("</FIELDS>\r\n<PARAMS/>\r\n</METADATA>\r\n<ROWDATA>");
    const int rows = ds.StorageRowCount();
    // Without rows the element is written as "<ROWDATA></ROWDATA>" on one line.
    if (rows > 0)
        out.append("\r\n");
    QList<QByteArray> names;
    for (const FieldDef &f : defs) {
        QByteArray n;
        // Field names are escaped once and reused as attribute names on every row.
        appendEscaped(n, f.name);
        names.append(n);
    }
    for (int r = 0; r < rows; ++r) {
        out.append("<ROW");
        for (size_t c = 0; c < defs.size(); ++c) {
            const Value v = ds.StorageValue(r, int(c));
            // A null cell has no attribute, so reading leaves it null.
            if (v.isNull())
                continue;
            out.append(' ');
            out.append(names[qsizetype(c)]);
            out.append("=\"");
            appendEscaped(out, packetValue(defs[c], v));
            out.append('"');
        }
        out.append("/>\r\n");
    }
    out.append("</ROWDATA>\r\n</DATAPACKET>\r\n");
    return out;
}

void LoadFromXml(DataSet &ds, const QByteArray &xml)
{
    // Parsing completes before fill, so a packet that fails to parse leaves the dataset as it was.
    Packet p = parsePacket(xml);
    fill(ds, p);
}

void LoadFromFile(DataSet &ds, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(path, f.errorString()));
    const QByteArray xml = f.readAll();
    // A read error after a successful open is reported separately from an open error.
    if (f.error() != QFileDevice::NoError)
        throw EDatabaseError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, f.errorString()));
    f.close();
    try {
        LoadFromXml(ds, xml);
    } catch (const EDatabaseError &e) {
        // The file name, without its folder, is put in front of the packet error.
        throw EDatabaseError(QStringLiteral("Arquivo \"%1\": %2").arg(QFileInfo(path).fileName(), e.Message()));
    }
}

void SaveToFile(const DataSet &ds, const QString &path)
{
    const QByteArray xml = SaveToXml(ds);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile f(path);
    // A short write counts as a failure, like a failed open or commit.
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit())
        throw EDatabaseError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, f.errorString()));
}

} // namespace db
