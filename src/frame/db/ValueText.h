#pragma once
// Text forms of values shared by db::Value, the dataset, its filter and the
// XML data packet: decimal comma, dd/mm/yyyy dates, hh:mm:ss times.
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <cstdint>

namespace db::text {

QString formatDate(QDate d);                       // "dd/mm/yyyy"; "" when invalid
QString formatTime(QTime t);                       // "hh:mm:ss"
QString formatDateTime(QDate d, QTime t);          // time left out at midnight
QString formatDouble(double v, QChar sep = QChar(','));  // shortest round trip

bool parseInt64(QStringView s, int64_t &out);      // blanks around allowed
bool parseDouble(QStringView s, double &out);      // ',' or '.' as separator
bool parseDate(QStringView s, QDate &out);         // dd/mm/yyyy, dd/mm/yy, yyyy-mm-dd
bool parseTime(QStringView s, QTime &out);         // hh:mm[:ss[.zzz]]
bool parseDateTime(QStringView s, QDate &d, QTime &t);  // date [time] or a time alone
bool parseBool(QStringView s, bool &out);          // True/False, T/F, 1/0, case-insensitive

// Messages of the conversion errors.
QString notValid(const QString &text, const char *what);  // "'x' is not a valid <what>"

// Sortable keys for temporal values.
inline int64_t timeKey(QTime t) { return t.isValid() ? t.msecsSinceStartOfDay() : 0; }
inline int64_t dateTimeKey(QDate d, QTime t) { return d.toJulianDay() * 86400000LL + timeKey(t); }
QDate keyDate(int64_t dateTimeKey);
QTime keyTime(int64_t dateTimeKey);

} // namespace db::text
