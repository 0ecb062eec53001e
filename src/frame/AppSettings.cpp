#include "AppSettings.h"

namespace {
QString &webSite()
{
    static QString s;
    return s;
}
QString &email()
{
    static QString s;
    return s;
}
} // namespace

QString MakerWebSite()
{
    return webSite().isEmpty() ? QStringLiteral("www.torvenix.com.br") : webSite();
}

QString SupportEmail()
{
    return email().isEmpty() ? QStringLiteral("suporte@torvenix.com.br") : email();
}

void SetMakerWebSite(const QString &address)
{
    webSite() = address.trimmed();
}

void SetSupportEmail(const QString &address)
{
    email() = address.trimmed();
}
