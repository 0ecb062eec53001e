#include "AppException.h"
#include "MessageSeam.h"
#include "db/Exceptions.h"

// Plain box with the exception's text until the translating handler exists.
void AppException(const std::exception &E)
{
    const auto *ex = dynamic_cast<const Exception *>(&E);
    ShowMessage(QStringLiteral("Atenção"), ex ? ex->Message() : QString::fromUtf8(E.what()), MsgIcon::Information);
}
