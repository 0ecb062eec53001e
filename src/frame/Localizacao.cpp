/*
 * Works out where the program's files live. It finds the folder of the INI files, which is a
 * per-user copy under APPDATA when terminal services mode is on. It also builds the path for each
 * short code that CaminhoDB receives, using the keys of the main INI file's section. CaminhoDB
 * reads that file again on each call and fills empty server and folder keys from the main ones. It
 * then hands the code to caminhoServidor when a server name is set, or to caminhoLocal otherwise.
 * Some codes create their folder on the way and throw when it cannot be created. StatusConexao
 * uses CaminhoDB to test a database by opening and closing a connection. The INI lookup starts
 * from ProgramDir, which SetProgramDir can override.
 */
#include "Localizacao.h"
#include "AppException.h"
#include "ExceptionHook.h"
#include "IniFile.h"
#include "db/Exceptions.h"
#include "db/Firebird.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// One value for the whole process, empty until SetProgramDir is called. Empty means ProgramDir
// falls back to the application's folder.
QString &programDirSetting()
{
    static QString dir;
    return dir;
}

const QString kSecao = QStringLiteral("ZORV");

// Converts to native separators and adds a final one when it is missing: on Windows "C:/x" becomes
// "C:\x\".
QString comBarraFinal(QString dir)
{
    dir = QDir::toNativeSeparators(dir);
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

bool existe(const QString &path)
{
    return QFileInfo::exists(QDir::fromNativeSeparators(path));
}

// The run time's whole-number conversion: blanks around, optional sign, digits.
int StrToInt(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    // The sign position is skipped and every other character must be a digit, so "", "+", "1.5"
    // and "1 2" throw. toInt then fails, and so throws, for a value outside the int range. The
    // message quotes the text as received.
    const qsizetype start = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    if (t.size() > start) {
        ok = true;
        for (qsizetype i = start; i < t.size(); ++i)
            ok = ok && t[i] >= u'0' && t[i] <= u'9';
        if (ok)
            v = t.toInt(&ok);
    }
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(text));
    return v;
}

// An existing folder is left as it is. With comPais false only the last level is created, so a
// missing parent makes it throw, with the path as it was given.
void criaPasta(const QString &path, bool comPais)
{
    const QString p = QDir::fromNativeSeparators(path);
    if (QFileInfo(p).isDir())
        return;
    const bool ok = comPais ? QDir().mkpath(p) : QDir().mkdir(p);
    if (!ok)
        throw Exception(QStringLiteral("Não é possível criar o diretório: ") + path);
}

// Product root of a folder of this machine. On a case-sensitive file system
// the capitals of "ZORV_8" would name another folder: when only the folder as
// written exists, keep it as written.
QString raizLocal(const QString &path)
{
    // Without the marker, ProductRoot gives the path itself, which is returned at once. Otherwise
    // escrito is the same span as it was spelled in the path.
    const QString raiz = ProductRoot(path);
    if (raiz == path)
        return raiz;
    const QString escrito = path.left(raiz.size());
    if (escrito != raiz && !existe(raiz) && existe(escrito))
        return escrito;
    return raiz;
}

// Appends the table-definitions folder and a final separator, putting a separator before it only
// when raiz lacks one.
QString comGlymor(const QString &raiz, const QString &sep)
{
    return raiz.endsWith(sep) ? raiz + QStringLiteral("GLYMOR") + sep
                              : raiz + sep + QStringLiteral("GLYMOR") + sep;
}

bool extensaoFdb(const QString &path)
{
    // Extension as the run time takes it: from the last '.' after the last
    // folder or drive separator.
    const qsizetype dot = path.lastIndexOf(u'.');
    // "C:\F.D\BASE" has its dot before the last separator and is false. "srv:C:\F\base.fdb " is
    // true, because the extension is trimmed and compared in capitals.
    const qsizetype sep = std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')});
    if (dot < 0 || dot < sep)
        return false;
    return path.mid(dot).trimmed().toUpper() == QLatin1String(".FDB");
}

// One field per INI key, kept as written (untrimmed).
struct ZorvIni {
    QString Ano, Servidor, ServidorFOTOS, ServidorGLYMOR, SO_Servidor;
    QString Caminho_Base_Dados, Caminho_Base_Fotos, Diretorio_Servidor;
    QString Caminho_Base_Dados_GLYMOR, Diretorio_Servidor_GLYMOR, Diretorio_Servidor_FOTOS;
};

ZorvIni lerZorvIni()
{
    TIniFile ini(camIniUsuario(QStringLiteral("ZORV.INI"), false) + QStringLiteral("zorv.ini"));
    auto ler = [&](const char *key, const QString &def = QString()) {
        return ini.ReadString(kSecao, QLatin1String(key), def);
    };
    ZorvIni z;
    z.Ano = ler("Ano");
    z.Servidor = ler("Servidor");
    z.ServidorFOTOS = ler("ServidorFOTOS");
    z.ServidorGLYMOR = ler("ServidorGLYMOR");
    // The default applies only to a missing key. An empty value stays empty, and Barra then gives
    // a backslash.
    z.SO_Servidor = ler("SO_Servidor", QStringLiteral("WINDOWS"));
    z.Caminho_Base_Dados = ler("Caminho_Base_Dados");
    z.Caminho_Base_Fotos = ler("Caminho_Base_Fotos");
    z.Diretorio_Servidor = ler("Diretorio_Servidor");
    z.Caminho_Base_Dados_GLYMOR = ler("Caminho_Base_Dados_GLYMOR");
    z.Diretorio_Servidor_GLYMOR = ler("Diretorio_Servidor_GLYMOR");
    z.Diretorio_Servidor_FOTOS = ler("Diretorio_Servidor_FOTOS");
    return z;
}

// Year arithmetic of the "DA"/"DS"/"BA"/"BS" codes: the number after the two
// letters is subtracted; without one the year moves by `semNumero`.
QString anoRelativo(const QString &ano, const QString &codigo, int semNumero)
{
    // With Ano "20": "DA" gives 19, "DS" gives 21, "DA3" gives 17, and "DS3" also gives 17,
    // because a number after the letters is always subtracted. A non-numeric Ano or suffix, as in
    // "DAX", throws EConvertError.
    const QString resto = codigo.mid(2);
    const int a = StrToInt(ano);
    return QString::number(resto.isEmpty() ? a + semNumero : a - StrToInt(resto));
}

QString anoMenos(const QString &ano, int n)
{
    return QString::number(StrToInt(ano) - n);
}

// Prefix match, so "B2AX" counts as 2. Zero means no match, which the callers' if-with-initializer
// takes as false.
int anosBnA(const QString &codigo)
{
    if (codigo.startsWith(QLatin1String("B2A")))
        return 2;
    if (codigo.startsWith(QLatin1String("B3A")))
        return 3;
    if (codigo.startsWith(QLatin1String("B4A")))
        return 4;
    return 0;
}

// Database codes (B, BA, BS, the BnA codes, BF and TB) start with "server:" and use the server's
// separator `barra`. The folder codes use this machine's separator barraDir. The BK database codes
// drop the server prefix. A code matched by nothing gives an empty text.
QString caminhoServidor(const ZorvIni &z, const QString &codigo, const QString &barra, const QString &barraDir,
                        const QString &raizDS, const QString &raizDSG)
{
    const QString &DS = z.Diretorio_Servidor;
    const QString &CBD = z.Caminho_Base_Dados;
    const QString &CBF = z.Caminho_Base_Fotos;
    const QString &ano = z.Ano;
    // With Servidor "srv" and Caminho_Base_Dados "/dados/", code "B" and Ano "20" give
    // "srv:/dados/ARQ20/".
    const QString base = z.Servidor + QLatin1Char(':') + CBD + QStringLiteral("ARQ");
    const QString pastaAno = DS + QStringLiteral("ARQ") + ano + barraDir;
    const QString fotos = CBF + QStringLiteral("FOTOS") + barra + QStringLiteral("ZORVFOTOS.FDB");

    if (codigo == QLatin1String("D"))
        return pastaAno;
    if (codigo == QLatin1String("DF"))
        return z.Diretorio_Servidor_FOTOS + QStringLiteral("FOTOS") + barraDir;
    if (codigo == QLatin1String("B"))
        return base + ano + barra;
    // When Caminho_Base_Fotos already names a .FDB file it is used whole; otherwise the photos
    // database file below it is used.
    if (codigo == QLatin1String("BF"))
        return z.ServidorFOTOS + QLatin1Char(':') + (extensaoFdb(CBF) ? CBF : fotos);
    if (codigo.startsWith(QLatin1String("DA")))
        return DS + QStringLiteral("ARQ") + anoRelativo(ano, codigo, -1) + barraDir;
    if (codigo.startsWith(QLatin1String("DS")))
        return DS + QStringLiteral("ARQ") + anoRelativo(ano, codigo, +1) + barraDir;
    if (codigo.startsWith(QLatin1String("BA")))
        return base + anoRelativo(ano, codigo, -1) + barra;
    if (codigo.startsWith(QLatin1String("BS")))
        return base + anoRelativo(ano, codigo, +1) + barra;
    if (const int n = anosBnA(codigo))
        return base + anoMenos(ano, n) + barra;
    if (codigo == QLatin1String("TD")) {
        const QString pasta = comGlymor(raizDSG, barraDir);
        criaPasta(pasta, true);
        return pasta;
    }
    if (codigo == QLatin1String("TB"))
        return comGlymor(z.ServidorGLYMOR + QLatin1Char(':') + z.Caminho_Base_Dados_GLYMOR, barra);
    if (codigo == QLatin1String("BK"))
        return CBD + QStringLiteral("ARQ") + ano + barra;
    if (codigo == QLatin1String("BKF"))
        return extensaoFdb(CBF) ? CBF : fotos;
    if (codigo == QLatin1String("BKA"))
        return CBD + QStringLiteral("ARQ") + anoMenos(ano, 1) + barra;
    if (codigo == QLatin1String("BKT"))
        return CBD + QStringLiteral("ARQ") + ano + barra + QStringLiteral("TEMP") + barra;
    // Both codes create the backup folder under the year's server folder. BKAD returns that
    // folder. BKAB returns the matching path under Caminho_Base_Dados, built with this machine's
    // separator.
    if (codigo == QLatin1String("BKAD") || codigo == QLatin1String("BKAB")) {
        const QString pasta = pastaAno + QStringLiteral("BCK") + barraDir;
        criaPasta(pasta, true);
        if (codigo == QLatin1String("BKAD"))
            return pasta;
        return CBD + QStringLiteral("ARQ") + ano + barraDir + QStringLiteral("BCK") + barraDir;
    }
    if (codigo == QLatin1String("AP"))
        return DS;
    if (codigo == QLatin1String("TPD") || codigo == QLatin1String("TPB")) {
        const QString pasta = pastaAno + QStringLiteral("TEMP") + barraDir;
        // Created with mkdir only, so this throws when the year folder does not exist.
        criaPasta(pasta, false);
        if (codigo == QLatin1String("TPD"))
            return pasta;
        return CBD + QStringLiteral("ARQ") + ano + barraDir + QStringLiteral("TEMP") + barraDir;
    }
    if (codigo == QLatin1String("DE") || codigo == QLatin1String("DI")) {
        const QString pasta =
            pastaAno + (codigo == QLatin1String("DE") ? QStringLiteral("EXPORTA") : QStringLiteral("IMPORTA")) + barraDir;
        criaPasta(pasta, true);
        return pasta;
    }
    if (codigo == QLatin1String("RTM")) {
        const QString pasta = DS + QStringLiteral("RTM") + barraDir;
        criaPasta(pasta, false);
        return pasta;
    }
    // The product root of Diretorio_Servidor, ending with a separator.
    if (codigo == QLatin1String("EXE"))
        return raizDS.endsWith(barraDir) ? raizDS : raizDS + barraDir;
    return QString();
}

// Every path comes from Caminho_Base_Dados, with no server prefix and one separator. B, D and BK
// give the same year folder. DS, BS, BF, DF, TD and TB match nothing here and reach the
// table-definitions folder at the end.
QString caminhoLocal(const ZorvIni &z, const QString &codigo, const QString &barra)
{
    const QString &CBD = z.Caminho_Base_Dados;
    const QString &ano = z.Ano;
    const QString arq = CBD + QStringLiteral("ARQ");
    const QString pastaAno = arq + ano + barra;

    if (codigo == QLatin1String("B") || codigo == QLatin1String("D") || codigo == QLatin1String("BK"))
        return pastaAno;
    if (codigo.startsWith(QLatin1String("BA")) || codigo.startsWith(QLatin1String("DA")))
        return arq + anoRelativo(ano, codigo, -1) + barra;
    if (const int n = anosBnA(codigo))
        return arq + anoMenos(ano, n) + barra;
    if (codigo == QLatin1String("AP"))
        return CBD;
    if (codigo == QLatin1String("BKAD") || codigo == QLatin1String("BKAB")) {
        const QString pasta = pastaAno + QStringLiteral("BCK") + barra;
        criaPasta(pasta, true);
        return pasta;
    }
    if (codigo == QLatin1String("TPB") || codigo == QLatin1String("TPD")) {
        const QString pasta = pastaAno + QStringLiteral("TEMP") + barra;
        criaPasta(pasta, false);
        return pasta;
    }
    if (codigo == QLatin1String("DE") || codigo == QLatin1String("DI")) {
        const QString pasta =
            pastaAno + (codigo == QLatin1String("DE") ? QStringLiteral("EXPORTA") : QStringLiteral("IMPORTA")) + barra;
        criaPasta(pasta, true);
        return pasta;
    }
    if (codigo == QLatin1String("RTM")) {
        const QString pasta = CBD + QStringLiteral("RTM") + barra;
        criaPasta(pasta, false);
        return pasta;
    }
    // raizLocal is evaluated only for the codes that reach this point.
    const QString raiz = raizLocal(CBD);
    if (codigo == QLatin1String("EXE"))
        return raiz.endsWith(barra) ? raiz : raiz + barra;
    // Every other code: the table-definitions folder, not created here.
    return comGlymor(raiz, barra);
}

} // namespace

QString ProgramDir()
{
    QString dir = programDirSetting();
    if (dir.isEmpty())
        dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return comBarraFinal(dir);
}

void SetProgramDir(const QString &dir)
{
    programDirSetting() = dir;
}

QString GetEnvVarValue(const QString &VarName)
{
    // An unset variable gives an empty text.
    return qEnvironmentVariable(VarName.toLocal8Bit().constData());
}

void verificaAppException()
{
    SetExceptionHook(AppException);
}

// Returns the folder, ending with a separator, that holds arqIni for this user. Terminal services
// mode is read from the program folder's INI, never from the user's copy, and only an exact "S"
// after trimming turns it on. On the first call the user folder is created and the file is copied
// into it. If either step fails, the program folder is used. With substituir, an existing copy is
// refreshed from the program folder's file.
QString camIniUsuario(const QString &arqIni, bool substituir)
{
    verificaAppException();
    const QString programa = ProgramDir();

    // Without APPDATA there is no per-user folder: the program folder's INI
    // is the only one.
    QString usuario;
    const QString appData = GetEnvVarValue(QStringLiteral("APPDATA"));
    if (!appData.trimmed().isEmpty()) {
        // '/' is used when APPDATA contains a slash, and the native separator otherwise.
        const QString sep = appData.contains(u'/') ? QStringLiteral("/") : BarraDir();
        usuario = appData + sep + QStringLiteral("TORVENIX") + sep + QStringLiteral("ZORV_8") + sep;
    }

    bool terminal = false;
    {
        TIniFile ini(programa + QStringLiteral("ZORV.INI"));
        terminal = ini.ReadString(kSecao, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed()
                   == QLatin1String("S");
    }
    if (!terminal || usuario.isEmpty())
        return programa;

    // Both names are matched without regard to case, so a copy spelled differently is found. A new
    // copy gets the spelling of arqIni.
    const QString origem = ResolveFileNameCase(programa + arqIni);
    const QString copia = ResolveFileNameCase(usuario + arqIni);
    if (!existe(copia)) {
        if (!QDir().mkpath(QDir::fromNativeSeparators(usuario)))
            return programa;
        if (!QFile::copy(QDir::fromNativeSeparators(origem), QDir::fromNativeSeparators(usuario + arqIni)))
            return programa;
    } else if (substituir && existe(origem)) {
        // Refresh the copy in one step, so a failure leaves the old one.
        QFile in(QDir::fromNativeSeparators(origem));
        QSaveFile out(QDir::fromNativeSeparators(copia));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
            const QByteArray bytes = in.readAll();
            if (out.write(bytes) == bytes.size())
                out.commit();
        }
    }
    // The user folder is returned only when the copy is really there. For example, when the
    // program folder had no file to copy, the program folder is returned.
    return existe(ResolveFileNameCase(usuario + arqIni)) ? usuario : programa;
}

QString CaminhoDB(const QString &Tipo)
{
    ZorvIni z = lerZorvIni();

    // The photos and table-definitions folders count as empty when they hold only blanks. The two
    // keys below are replaced only when they are truly empty.
    if (z.Diretorio_Servidor_GLYMOR.trimmed().isEmpty())
        z.Diretorio_Servidor_GLYMOR = z.Diretorio_Servidor;
    if (z.Diretorio_Servidor_FOTOS.trimmed().isEmpty())
        z.Diretorio_Servidor_FOTOS = z.Diretorio_Servidor;
    const QString raizCBD = ProductRoot(z.Caminho_Base_Dados);
    if (z.Caminho_Base_Dados_GLYMOR.isEmpty())
        z.Caminho_Base_Dados_GLYMOR = raizCBD;
    if (z.ServidorGLYMOR.isEmpty())
        z.ServidorGLYMOR = z.Servidor;

    const QString barraServidor = Barra(z.SO_Servidor);
    const QString barraDir = BarraDir();
    // The code is taken in capitals, so "ba1" works like "BA1".
    const QString codigo = Tipo.toUpper();

    // A Servidor made only of blanks still counts as set.
    if (!z.Servidor.isEmpty()) {
        return caminhoServidor(z, codigo, barraServidor, barraDir, raizLocal(z.Diretorio_Servidor),
                               raizLocal(z.Diretorio_Servidor_GLYMOR));
    }
    // Local mode: the paths are files of this machine.
    const QString barraLocal = barraServidor == QLatin1String("/") ? barraServidor : barraDir;
    return caminhoLocal(z, codigo, barraLocal);
}

bool StatusConexao(const QString &Caminho, const QString &Tipo)
{
    try {
        const TIniFile ini(ZorvIniFile());
        const QString dll = VendorLibrary(ini.ReadString(kSecao, QStringLiteral("DLL"), QString()));
        QString tipo = Tipo;
        // Only the first uppercase 'D' becomes 'B', so folder code "DA1" tests the database of
        // "BA1". Caminho is appended to that path.
        const qsizetype d = tipo.indexOf(u'D');
        if (d >= 0)
            tipo[d] = u'B';

        db::ConnectionParams p;
        p.database = CaminhoDB(tipo) + Caminho;
        p.clientLibrary = dll;
        db::Connection conexao;
        conexao.SetParams(p);
        try {
            conexao.Open();
            conexao.Close();
        } catch (...) {
            // The connection is closed before rethrowing. Any exception, including one from
            // reading the INI or from CaminhoDB, gives false.
            conexao.Close();
            throw;
        }
        return true;
    } catch (...) {
        return false;
    }
}

QString ZorvIniFile()
{
    // Full path of the main INI file. In terminal services mode the first call may copy the file
    // into the user folder.
    return camIniUsuario(QStringLiteral("ZORV.INI"), false) + QStringLiteral("ZORV.INI");
}

QString ProductRoot(const QString &path)
{
    const QString marca = QStringLiteral("ZORV_8");
    // The first occurrence is found without regard to case. The text before it is kept as written
    // and the marker is returned in capitals.
    const qsizetype i = path.indexOf(marca, 0, Qt::CaseInsensitive);
    return i < 0 ? path : path.left(i) + marca;
}

QString Barra(const QString &SO_Servidor)
{
    // Only the exact capitals "LINUX" give '/'. "linux" or an empty value give a backslash.
    return SO_Servidor == QLatin1String("LINUX") ? QStringLiteral("/") : QStringLiteral("\\");
}

QString BarraDir()
{
    return QString(QDir::separator());
}

QString VendorLibrary(const QString &DLL)
{
    // A blank DLL key means the database library's default client library.
    return DLL.trimmed().isEmpty() ? db::defaultClientLibrary() : DLL;
}
