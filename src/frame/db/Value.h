#pragma once
// One typed value: a cell of a dataset or a bound statement parameter.
// Exact decimals are scaled 64-bit integers, never doubles.
#include <QString>
#include <QDate>
#include <QTime>
#include <QDateTime>
#include <QByteArray>
#include <cstdint>
#include <variant>

namespace db {

enum class FieldType {
    String,     // VARCHAR
    FixedChar,  // CHAR (kept with its padding blanks)
    SmallInt,
    Integer,
    BigInt,
    BCD,        // NUMERIC/DECIMAL: scaled integer, FieldDef::scale decimals
    Float,      // FLOAT / DOUBLE PRECISION
    Date,
    Time,
    DateTime,   // TIMESTAMP
    Memo,       // text BLOB
    Blob,       // binary BLOB
    Boolean,
};

// Exact decimal: value = units / 10^scale.
struct Decimal {
    int64_t units = 0;
    int scale = 0;
    // "1234,5": decimal comma, no thousands separator, trailing zeros of the
    // fraction dropped (and the comma with them), as the dataset shows amounts.
    QString toString(QChar decimalSeparator = QChar(',')) const;
    // "1234.50": all `scale` decimals, '.' separator.
    QString toFixedString() const;
    double toDouble() const;
    // Reads "1234,5" / "1234.5" / "-0,01"; throws EConvertError otherwise.
    static Decimal parse(const QString &text, int scale);
    bool operator==(const Decimal &o) const;
    int compare(const Decimal &o) const;
};

class Value {
public:
    using Storage = std::variant<std::monostate, int64_t, Decimal, double, QString,
                                 QDate, QTime, QDateTime, QByteArray, bool>;
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_v(int64_t(v)) {}
    Value(int64_t v) : m_v(v) {}
    Value(Decimal v) : m_v(v) {}
    Value(double v) : m_v(v) {}
    Value(const QString &v) : m_v(v) {}
    Value(const char *v) : m_v(QString::fromUtf8(v)) {}
    Value(QDate v) : m_v(v) {}
    Value(QTime v) : m_v(v) {}
    Value(QDateTime v) : m_v(v) {}
    Value(QByteArray v) : m_v(std::move(v)) {}
    Value(bool v) : m_v(v) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    const Storage &storage() const { return m_v; }

    // Text under the program's conventions: decimal comma, dd/mm/yyyy dates,
    // hh:mm:ss times, "dd/mm/yyyy hh:mm:ss" timestamps (date only when the time
    // is midnight), empty for NULL.
    QString toString() const;
    int64_t toInt64() const;  // throws EConvertError when not convertible
    double toDouble() const;  // throws EConvertError when not convertible
    Decimal toDecimal(int scale) const;
    QDate toDate() const;
    QDateTime toDateTime() const;

private:
    Storage m_v;
};

} // namespace db
