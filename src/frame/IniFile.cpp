/*
 * Reads an INI file once into a list of lines, answers each read by scanning that list, and edits
 * the list in place on each write, so that UpdateFile can write the untouched lines back as they
 * were read. The constructor picks the encoding, the line-end style and whether the last line
 * ended with a line end, and UpdateFile reuses all three. A section runs from its header to the
 * next header. Keys are searched only inside that range. The first matching header or key wins,
 * and names are compared without regard to case. m_modified records whether any write changed a
 * line since loading or the last save.
 */
#include "IniFile.h"
#include "db/Exceptions.h"
#include "db/Win1252.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <limits>

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";

// Any line whose trimmed text starts with '[' is a header, even without a ']'. The name is what
// lies between '[' and the first ']' (or the rest of the line when there is none), trimmed: "  [
// Geral ] ; x" gives "Geral".
bool isHeader(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    if (name) {
        const qsizetype close = t.indexOf(u']');
        *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    }
    return true;
}

// Key lines: "name=value"; lines starting with ';' are comments.
bool isKey(const QString &line, QString *name, int *eq)
{
    // Headers and ';' comments are never keys, even when they hold an '='. The split is at the
    // first '=', so "a=b=c" is key "a" with value "b=c", and "=x" is skipped for its empty name.
    // eq gets the position of '=' in the untrimmed line, which ReadString and WriteString use to
    // cut the value.
    if (isHeader(line) || line.trimmed().startsWith(u';'))
        return false;
    const qsizetype pos = line.indexOf(u'=');
    if (pos < 0)
        return false;
    const QString key = line.left(pos).trimmed();
    if (key.isEmpty())
        return false;
    if (name)
        *name = key;
    if (eq)
        *eq = int(pos);
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The integer reading of the product's INI files: optional sign, decimal
// digits, or hexadecimal after "$" or "0x".
bool parseInteger(const QString &text, int *out)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return false;
    // Every character is checked before toLongLong, so only bare digits reach it: "1 2", "--5" and
    // "0x-1" all fail.
    for (QChar c : t) {
        const bool ok = base == 10 ? (c >= u'0' && c <= u'9')
                                   : ((c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f'));
        if (!ok)
            return false;
    }
    bool ok = false;
    qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    if (negative)
        v = -v;
    // The value is built in 64 bits and kept only when it fits an int: "2147483648" fails,
    // "-2147483648" passes.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    *out = int(v);
    return true;
}

// A line break in a value would split it into extra lines, and the part after the break could then
// read as a key or a header. Each CR LF pair becomes one blank, and each lone CR or LF becomes one
// blank: "a\r\nb" becomes "a b".
QString oneLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

} // namespace

// Hidden and system entries are listed too. The first entry, by name order, that equals the file
// name without regard to case replaces only the last component of the original path string, so the
// separators of the folder part stay as the caller wrote them.
QString ResolveFileNameCase(const QString &path)
{
    const QString local = QDir::fromNativeSeparators(path);
    QFileInfo fi(local);
    if (fi.exists())
        return path;
    const QDir dir = fi.dir();
    if (!dir.exists())
        return path;
    const QString name = fi.fileName();
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QString &e : entries) {
        if (sameName(e, name))
            return path.left(path.size() - name.size()) + e;
    }
    return path;
}

TIniFile::TIniFile(const QString &fileName)
    : m_fileName(ResolveFileNameCase(fileName))
{
    QFile f(QDir::fromNativeSeparators(m_fileName));
    if (!f.open(QIODevice::ReadOnly))
        return;  // missing or unreadable: every read gives its default
    QByteArray bytes = f.readAll();
    QString text;
    // The BOM is removed before decoding and remembered, so that UpdateFile writes it back.
    if (bytes.startsWith(kUtf8Bom)) {
        m_utf8Bom = true;
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        text = win1252::decode(bytes);
    }
    if (text.isEmpty())
        return;
    // CR LF is chosen when the text has any CR LF, or when it has no LF at all (a single line).
    // Otherwise LF is used: "a\nb\r\nc" gives CR LF.
    m_eol = text.contains(QLatin1String("\r\n")) || !text.contains(u'\n') ? QStringLiteral("\r\n")
                                                                           : QStringLiteral("\n");
    // Splitting "a\r\nb\r\n" on LF gives "a\r", "b\r" and "". The empty last item means the file
    // ended with a line end, so it is dropped and remembered, and the loop below removes each CR.
    m_lines = text.split(u'\n');
    m_finalEol = m_lines.last().isEmpty();
    if (m_finalEol)
        m_lines.removeLast();
    for (QString &l : m_lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
}

int TIniFile::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isHeader(m_lines[i], &name) && sameName(name, section.trimmed()))
            return i;
    }
    return -1;
}

// Gives the index of the next header, or the line count. Blank and comment lines in between belong
// to the section.
int TIniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && !isHeader(m_lines[i]))
        ++i;
    return i;
}

int TIniFile::findKey(int header, const QString &ident, int *eq) const
{
    if (header < 0)
        return -1;
    const int end = sectionEnd(header);
    const QString wanted = ident.trimmed();
    QString name;
    for (int i = header + 1; i < end; ++i) {
        if (isKey(m_lines[i], &name, eq) && sameName(name, wanted))
            return i;
    }
    return -1;
}

QString TIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default) const
{
    int eq = 0;
    const int line = findKey(findSection(Section), Ident, &eq);
    // The value is everything after the '=', untrimmed: "x = 5 " gives " 5 ". A key that is
    // present with nothing after '=' gives an empty text, not Default.
    return line < 0 ? Default : m_lines[line].mid(eq + 1);
}

int TIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default) const
{
    int v = 0;
    // The read uses an empty default, so a missing key and an unreadable value both fail
    // parseInteger and give Default.
    return parseInteger(ReadString(Section, Ident, QString()), &v) ? v : Default;
}

bool TIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) const
{
    // "0x0" gives false and "2" gives true. A text such as "yes" gives the Default passed in.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString &Section) const
{
    return findSection(Section) >= 0;
}

bool TIniFile::ValueExists(const QString &Section, const QString &Ident) const
{
    return findKey(findSection(Section), Ident, nullptr) >= 0;
}

// Gives every header in file order, duplicates included.
QStringList TIniFile::ReadSections() const
{
    QStringList out;
    QString name;
    for (const QString &l : m_lines) {
        if (isHeader(l, &name))
            out << name;
    }
    return out;
}

// Only the first section with that name is read.
QStringList TIniFile::ReadSection(const QString &Section) const
{
    QStringList out;
    const int header = findSection(Section);
    if (header < 0)
        return out;
    const int end = sectionEnd(header);
    QString name;
    for (int i = header + 1; i < end; ++i) {
        if (isKey(m_lines[i], &name, nullptr))
            out << name;
    }
    return out;
}

void TIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    const QString value = oneLine(Value);
    const int header = findSection(Section);
    int eq = 0;
    const int line = findKey(header, Ident, &eq);
    // Everything up to and including '=' is kept, with any blanks before it, and only the rest is
    // replaced. m_modified is set only when the line really changes.
    if (line >= 0) {
        // Keep the key as it is spelled in the file.
        const QString updated = m_lines[line].left(eq + 1) + value;
        if (updated != m_lines[line]) {
            m_lines[line] = updated;
            m_modified = true;
        }
        return;
    }
    const QString entry = Ident.trimmed() + QLatin1Char('=') + value;
    if (header >= 0) {
        // After the last non-blank line of the section.
        int at = sectionEnd(header);
        while (at > header + 1 && m_lines[at - 1].trimmed().isEmpty())
            --at;
        m_lines.insert(at, entry);
    } else {
        // A missing section is appended at the end, with a blank line before it unless the file
        // already ends with one.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + Section.trimmed() + QLatin1Char(']') << entry;
    }
    m_modified = true;
}

void TIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::UpdateFile()
{
    QString text = m_lines.join(m_eol);
    // A file that was missing or empty on load keeps the default m_finalEol, so it gets a final
    // line end.
    if (m_finalEol && !m_lines.isEmpty())
        text += m_eol;
    const QByteArray bytes = m_utf8Bom ? QByteArray(kUtf8Bom) + text.toUtf8() : win1252::encode(text);

    // The content is committed only when all the bytes were written, so a failure leaves the old
    // file. m_modified is cleared only after a successful commit.
    QSaveFile f(QDir::fromNativeSeparators(m_fileName));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo: ") + QDir::toNativeSeparators(m_fileName));
    m_modified = false;
}
