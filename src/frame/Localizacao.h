#pragma once
// Locating the accounting product's INI ("ZORV.INI"), its yearly databases and
// its folders, the way the product family does. Nothing is cached: every call
// reads the INI again, so a change to the file counts at the next call.
//
// Separators: server paths (connection paths "host:path") use the separator
// the INI gives for the server (`SO_Servidor`: "LINUX" gives "/", anything
// else "\"). Folders of this machine use the platform's separator. In local
// mode the database is a file of this machine, so a server separator of "\"
// becomes the platform's separator there (identical on Windows).
#include <QString>

// The program's own folder, with trailing separator. Defaults to the folder of
// the executable (the current folder when there is no application object);
// tests point it elsewhere. An empty text restores the default.
QString ProgramDir();
void SetProgramDir(const QString &dir);

// Value of an environment variable, empty when it is not set.
QString GetEnvVarValue(const QString &VarName);

// Installs the application-wide exception handler (again at every call).
void verificaAppException();

// Folder, with trailing separator, in which the product INI `arqIni` is read:
// the program folder, or the per-user copy under APPDATA when the program
// folder's INI switches TERMINAL_SERVICES on. `substituir` refreshes an
// existing per-user copy from the program folder.
QString camIniUsuario(const QString &arqIni, bool substituir);

// Folder or connection path for a location code ("B", "D", "TB", "TD", ...).
// Some codes create their folder; raises Exception "Não é possível criar o
// diretório: " + path when that fails, EConvertError when a code needing year
// arithmetic meets a year (or number) that is not a whole number.
QString CaminhoDB(const QString &Tipo);

// True when the database file `Caminho` opens in the location of `Tipo` with
// its first "D" read as "B"; false on any failure, without a message.
bool StatusConexao(const QString &Caminho, const QString &Tipo);

// ---- helpers shared with the data module and the error handler

// Full name of the product INI as every reader opens it.
QString ZorvIniFile();
// Text up to and including the first "ZORV_8" (any case, written in capitals);
// the whole path when it does not occur.
QString ProductRoot(const QString &path);
// Separator of server paths for the INI's `SO_Servidor`.
QString Barra(const QString &SO_Servidor);
// Separator of this machine's folders.
QString BarraDir();
// Firebird client library for the INI's `DLL`: the value unchanged, or the
// platform's default library when it is blank.
QString VendorLibrary(const QString &DLL);
