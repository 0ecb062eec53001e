/*
 * Holds three installation-specific addresses in function-local statics; each getter returns a
 * built-in default while its stored text is empty. The setters trim their input, so a text of
 * blanks only also restores the default. LoadAppSettings feeds the setters from the INI file,
 * where a missing key reads as empty.
 */
#include "AppSettings.h"
#include "IniFile.h"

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
    // The default is never stored, so a later setter call with empty text falls back to it again.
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

namespace {
QString &loginPage()
{
    static QString s;
    return s;
}
} // namespace

QString QuivelLoginPage()
{
    return loginPage().isEmpty() ? QStringLiteral("https://quivel.tce.gov.br/QUIVEL/login.jsf") : loginPage();
}

void SetQuivelLoginPage(const QString &address)
{
    loginPage() = address.trimmed();
}

void LoadAppSettings(const QString &iniPath)
{
    const TIniFile ini(ResolveFileNameCase(iniPath));
    const QString secao = QStringLiteral("LUMEQ2017");
    SetQuivelLoginPage(ini.ReadString(secao, QStringLiteral("SITE_QUIVEL"), QString()));
    SetMakerWebSite(ini.ReadString(secao, QStringLiteral("SITE_FABRICANTE"), QString()));
    SetSupportEmail(ini.ReadString(secao, QStringLiteral("EMAIL_SUPORTE"), QString()));
}
