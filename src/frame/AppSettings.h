#pragma once
// Contact details of the product's maker that some messages show. The
// defaults are the maker's own; an installation may set others.
#include <QString>

// Web site named in the "update the table definitions" hints.
QString MakerWebSite();
// Support e-mail named in the database-corruption message.
QString SupportEmail();

// An empty text restores the default.
void SetMakerWebSite(const QString &address);
void SetSupportEmail(const QString &address);

// The court system's login page, opened from the main window.
QString QuivelLoginPage();
void SetQuivelLoginPage(const QString &address);

// Reads the settings an installation gives in an optional INI file (section
// "LUMEQ2017": SITE_QUIVEL, SITE_FABRICANTE, EMAIL_SUPORTE); a missing file or
// key keeps the default.
void LoadAppSettings(const QString &iniPath);
