/*
 * Builds the exception types. Exception keeps a UTF-8 copy of its message, so what() can hand out
 * a pointer that lives as long as the object. EIBInterBaseError stores the server's codes, and
 * hasCode searches them.
 */
#include "db/Exceptions.h"
#include <algorithm>

Exception::Exception(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

EIBInterBaseError::EIBInterBaseError(QString message, std::vector<intptr_t> statusCodes, int sqlCode)
    : EDatabaseError(std::move(message)), m_codes(std::move(statusCodes)), m_sqlCode(sqlCode)
{
}

bool EIBInterBaseError::hasCode(intptr_t code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}
