#pragma once
// Windows INI files as the accounting product writes them: Windows-1252 bytes,
// section and key names matched without regard to case, backslashes taken
// literally (QSettings reads them as escapes, so it cannot be used here).
// A missing file or key gives the caller's default.
//
// Values are returned as written after the '=' (blanks included): callers
// decide whether blanks count. Writes are kept in memory until UpdateFile,
// which rewrites the file keeping every other line as it was.
#include <QString>
#include <QStringList>

class TIniFile {
public:
    explicit TIniFile(const QString &fileName);

    // The file actually used (see ResolveFileNameCase).
    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const;
    // Decimal, or hexadecimal with "$" or "0x"; anything else gives Default.
    int ReadInteger(const QString &Section, const QString &Ident, int Default) const;
    // Any non-zero number is true.
    bool ReadBool(const QString &Section, const QString &Ident, bool Default) const;
    bool SectionExists(const QString &Section) const;
    bool ValueExists(const QString &Section, const QString &Ident) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &Section) const;  // key names

    void WriteString(const QString &Section, const QString &Ident, const QString &Value);
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    void WriteBool(const QString &Section, const QString &Ident, bool Value);  // "1" / "0"
    bool Modified() const { return m_modified; }
    // Saves the file (all or nothing). Raises Exception when it cannot be written.
    void UpdateFile();

private:
    int findSection(const QString &section) const;               // header line, or -1
    int sectionEnd(int header) const;                            // line after the section
    int findKey(int header, const QString &ident, int *eq) const;  // key line, or -1

    QString m_fileName;
    QStringList m_lines;
    QString m_eol = QStringLiteral("\r\n");
    bool m_finalEol = true;
    bool m_utf8Bom = false;
    bool m_modified = false;
};

// The product's readers spell the same file "ZORV.INI", "zorv.ini" or
// "Zorv.ini", one file on Windows. On a case-sensitive file system this gives
// the existing file whose name differs only in case when the exact one is
// missing; otherwise the path unchanged.
QString ResolveFileNameCase(const QString &path);
