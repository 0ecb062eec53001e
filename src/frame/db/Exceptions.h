#pragma once
// Exception classes of the program. They keep the names the error handler
// dispatches on: the dataset layer raises EDatabaseError, the database layer
// EIBInterBaseError (with the server's status codes), text and number reading
// EConvertError.
#include <QString>
#include <QByteArray>
#include <exception>
#include <vector>
#include <cstdint>

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    ~Exception() override = default;
    const QString &Message() const { return m_message; }
    virtual const char *ClassName() const { return "Exception"; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "EConvertError"; }
};

// Raised after a failure has already been told to the user: it ends what
// was running and is dropped without a second message.
class EAbort : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "EAbort"; }
};

class EAccessViolation : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "EAccessViolation"; }
};

// Raised by the in-memory dataset (field not found, closed dataset, ...).
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "EDatabaseError"; }
};

// Raised by the Firebird access layer for every failure. `IBErrorCode` is the
// first ISC code of the status vector (for example 335544344), `SQLCode` the
// legacy SQL code, `StatusCodes` every ISC code of the vector in order.
class EIBInterBaseError : public EDatabaseError {
public:
    EIBInterBaseError(QString message, std::vector<intptr_t> statusCodes, int sqlCode = 0);
    const char *ClassName() const override { return "EIBInterBaseError"; }
    intptr_t IBErrorCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    int SQLCode() const { return m_sqlCode; }
    const std::vector<intptr_t> &StatusCodes() const { return m_codes; }
    bool hasCode(intptr_t code) const;

private:
    std::vector<intptr_t> m_codes;
    int m_sqlCode;
};
