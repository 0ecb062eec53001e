#pragma once
// Windows-1252, the code page of the database text, the INI files, the
// remittance files and the log. Qt has no codec for it without ICU.
#include <QString>
#include <QByteArray>
#include <string_view>

namespace win1252 {
// Decodes bytes; the five undefined bytes (0x81 0x8D 0x8F 0x90 0x9D) map to
// the control characters of the same value, as Windows does.
QString decode(std::string_view bytes);
inline QString decode(const QByteArray &bytes) { return decode(std::string_view(bytes.constData(), size_t(bytes.size()))); }
// Encodes text; a character outside the code page becomes '?'.
QByteArray encode(const QString &text);
// True when every character of the text exists in the code page.
bool canEncode(const QString &text);
bool canEncode(QChar c);
} // namespace win1252
