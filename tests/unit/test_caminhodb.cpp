/*
 * Tests how CaminhoDB turns a short location code into a database or folder path read from the
 * product INI, plus ProductRoot, camIniUsuario's per-user INI copy, a few helpers and
 * StatusConexao. The fixture puts the program folder and APPDATA inside a temporary directory. It
 * routes every message box into a list that TearDown expects to be empty, then restores the old
 * handler, program folder and APPDATA. Each case writes the INI with writeIni just before calling
 * the function, and relies on the call seeing that file. Expected strings hold "{S}" and "{T}"
 * placeholders, which expand fills in, so one table serves hosts with either separator.
 */
#include "frame/Localizacao.h"
#include "frame/ExceptionHook.h"
#include "frame/MessageSeam.h"
#include "db/Exceptions.h"
#include "db/Firebird.h"
#include "db/Win1252.h"
#include "support/QStringPrint.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The native separator as a one-character string, so expected paths match on Windows and Unix
// hosts alike.
const QString S = QString(QDir::separator());

// "{S}" is this machine's folder separator, "{T}" the test's temporary folder.
QString expand(QString text, const QString &tmp = QString())
{
    // The temporary path from Qt uses "/", so it is converted to native form to agree with the
    // "{S}" around it; otherwise "{T}{S}z" would mix both separators on Windows.
    text.replace(QLatin1String("{T}"), QDir::toNativeSeparators(tmp));
    text.replace(QLatin1String("{S}"), S);
    return text;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE inside a void helper returns only from the helper; the calling test goes on with
    // the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing per-user copy compares
    // unequal instead of aborting the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh temporary tree: "prog" as the program folder and "appdata" as APPDATA,
// which is never created here.
class Localizacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Kept with "/" separators; tests convert it where a native form is expected.
        root = tmp.path();
        prog = root + "/prog";
        appData = root + "/appdata";
        QDir().mkpath(prog);
        // Points the code under test at the temporary program folder, where writeIni puts
        // ZORV.INI.
        SetProgramDir(prog);
        // Both presence and value are saved, so TearDown can restore an unset APPDATA as unset
        // rather than as an empty variable.
        hadAppData = qEnvironmentVariableIsSet("APPDATA");
        oldAppData = qgetenv("APPDATA");
        qputenv("APPDATA", appData.toLocal8Bit());
        // Any message the code raises is recorded and answered with mbOK so no dialog blocks the
        // run; the lambda captures this, so the handler must be swapped back before the fixture is
        // destroyed.
        oldHandler = SetMessageHandler([this](const MessageRequest &r) {
            messages << r.text;
            return mbOK;
        });
    }
    void TearDown() override
    {
        // A test fails if the code showed any message; the texts are joined into the failure
        // output.
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        SetMessageHandler(oldHandler);
        // An empty program folder clears the setting so the next test starts from its own SetUp.
        SetProgramDir(QString());
        if (hadAppData)
            qputenv("APPDATA", oldAppData);
        else
            qunsetenv("APPDATA");
    }

    // Writes the product INI (section ZORV) in the program folder.
    void writeIni(const QString &keys, const QString &dir = QString(), const char *name = "ZORV.INI")
    {
        // "{T}" in the keys is replaced by the test root, so INI values can point into the
        // temporary tree.
        QString text = "[ZORV]\r\n" + expand(keys, root);
        // Lone LFs become CRLF, and the second replace undoes the doubling of CRs that were
        // already there: "a\r\nb" becomes "a\r\r\nb" and then "a\r\nb" again.
        text.replace("\n", "\r\n").replace("\r\r\n", "\r\n");
        // QFile's WriteOnly truncates, so each call replaces the whole INI. The default target is
        // the program folder; passing dir writes into, for example, the per-user folder.
        writeBytes((dir.isEmpty() ? prog : dir) + "/" + name, win1252::encode(text));
    }

    // The per-user folder camIniUsuario is expected to return, kept with "/" and a trailing slash
    // because the tests compare it verbatim.
    QString userDir() const { return appData + "/TORVENIX/ZORV_8/"; }

    QTemporaryDir tmp;
    QString root, prog, appData;
    bool hadAppData = false;
    QByteArray oldAppData;
    MessageHandler oldHandler;
    QStringList messages;
};

struct PathCase {
    const char *ini;       // keys of section ZORV, one per line
    // The location code passed to CaminhoDB, upper or lower case.
    const char *code;
    const char *expected;  // "{S}": this machine's separator
};

// Server-mode INI: Caminho_Base_Dados is a path on the server and keeps backslashes, while
// Diretorio_Servidor names a folder of this machine and so uses "{S}".
const char *const kServidor =
    "Ano=2017\n"
    "Servidor=srv01\n"
    "ServidorFOTOS=fotosrv\n"
    "Caminho_Base_Dados=C:\\ZORV_8\\\n"
    "Caminho_Base_Fotos=D:\\Fotos\\\n"
    "Diretorio_Servidor={S}mnt{S}zorv_8{S}dados{S}\n";

// With SO_Servidor=LINUX, server paths take "/". The trailing blank in Caminho_Base_Fotos is
// deliberate; the BF and BKF cases expect it to survive.
const char *const kServidorLinux =
    "Ano=2017\n"
    "Servidor=srv01\n"
    "SO_Servidor=LINUX\n"
    "Caminho_Base_Dados=/opt/zorv_8/\n"
    "Caminho_Base_Fotos=/opt/fotos/base.fdb \n"
    "Diretorio_Servidor={S}mnt{S}zorv_8{S}\n";

// No Servidor key makes this local mode; Diretorio_Servidor is present only to show the local
// cases never use it.
const char *const kLocal =
    "Ano=2017\n"
    "Caminho_Base_Dados={S}dados{S}zorv_8{S}base{S}\n"
    "Diretorio_Servidor={S}ignorado{S}\n";

// Local mode with a Linux server: paths from Caminho_Base_Dados use "/" even for "EXE" and "TD".
const char *const kLocalLinux =
    "Ano=2017\n"
    "SO_Servidor=LINUX\n"
    "Caminho_Base_Dados=/dados/zorv_8/\n";

TEST_F(Localizacao, CaminhoDBGivesThePathOfEachCode)
{
    // Year rules traced with Ano=2017. A trailing A subtracts one (DA gives ARQ2016), or the digit
    // after it (DA3 gives ARQ2014); a digit before A does the same (B4A gives ARQ2013). A bare S
    // adds one (DS gives ARQ2018), but S followed by a digit subtracts it (DS2 gives ARQ2015). In
    // server mode, B codes prefix "Servidor:", BK codes drop the prefix, and D codes use
    // Diretorio_Servidor. TB cuts the path at a zorv_8 segment and writes it as ZORV_8. An unknown
    // code gives "" in server mode but the GLYMOR folder in local mode.
    const PathCase cases[] = {
        // Server mode, Windows server.
        {kServidor, "B", "srv01:C:\\ZORV_8\\ARQ2017\\"},
        {kServidor, "b", "srv01:C:\\ZORV_8\\ARQ2017\\"},
        {kServidor, "D", "{S}mnt{S}zorv_8{S}dados{S}ARQ2017{S}"},
        {kServidor, "DF", "{S}mnt{S}zorv_8{S}dados{S}FOTOS{S}"},
        {kServidor, "BF", "fotosrv:D:\\Fotos\\FOTOS\\ZORVFOTOS.FDB"},
        {kServidor, "DA", "{S}mnt{S}zorv_8{S}dados{S}ARQ2016{S}"},
        {kServidor, "DA3", "{S}mnt{S}zorv_8{S}dados{S}ARQ2014{S}"},
        {kServidor, "DS", "{S}mnt{S}zorv_8{S}dados{S}ARQ2018{S}"},
        {kServidor, "DS2", "{S}mnt{S}zorv_8{S}dados{S}ARQ2015{S}"},
        {kServidor, "BA", "srv01:C:\\ZORV_8\\ARQ2016\\"},
        {kServidor, "BA2", "srv01:C:\\ZORV_8\\ARQ2015\\"},
        {kServidor, "BS", "srv01:C:\\ZORV_8\\ARQ2018\\"},
        {kServidor, "BS1", "srv01:C:\\ZORV_8\\ARQ2016\\"},
        {kServidor, "B2A", "srv01:C:\\ZORV_8\\ARQ2015\\"},
        {kServidor, "B3A", "srv01:C:\\ZORV_8\\ARQ2014\\"},
        {kServidor, "B4A", "srv01:C:\\ZORV_8\\ARQ2013\\"},
        {kServidor, "TB", "srv01:C:\\ZORV_8\\GLYMOR\\"},
        {kServidor, "BK", "C:\\ZORV_8\\ARQ2017\\"},
        {kServidor, "BKF", "D:\\Fotos\\FOTOS\\ZORVFOTOS.FDB"},
        {kServidor, "BKA", "C:\\ZORV_8\\ARQ2016\\"},
        {kServidor, "BKT", "C:\\ZORV_8\\ARQ2017\\TEMP\\"},
        {kServidor, "AP", "{S}mnt{S}zorv_8{S}dados{S}"},
        {kServidor, "EXE", "{S}mnt{S}ZORV_8{S}"},
        {kServidor, "XX", ""},
        {"Ano=2017\nServidor=srv01\nServidorGLYMOR=glysrv\nCaminho_Base_Dados=C:\\ZORV_8\\\n"
         "Caminho_Base_Dados_GLYMOR=E:\\GLY\\\n",
         "TB", "glysrv:E:\\GLY\\GLYMOR\\"},
        {"Ano=2017\nServidor=srv01\nCaminho_Base_Dados=c:\\zorv_8\\dados\\\n", "TB", "srv01:c:\\ZORV_8\\GLYMOR\\"},
        {"Ano=2017\nServidor=srv01\nCaminho_Base_Dados=C:\\Base\\\n", "TB", "srv01:C:\\Base\\GLYMOR\\"},
        {"Ano=2017\nServidor=srv01\nServidorFOTOS=f\nCaminho_Base_Fotos=D:\\F\\fotos.fdb \n", "BF", "f:D:\\F\\fotos.fdb "},
        {"Ano=abc\nServidor=srv01\nCaminho_Base_Dados=C:\\ZORV_8\\\n", "B", "srv01:C:\\ZORV_8\\ARQabc\\"},
        {"Ano=2017\nServidor=   \nCaminho_Base_Dados=C:\\ZORV_8\\\n", "B", "   :C:\\ZORV_8\\ARQ2017\\"},
        {"Ano=2017\nServidor=srv01\nSO_Servidor=linux\nCaminho_Base_Dados=/z/\n", "B", "srv01:/z/ARQ2017\\"},
        // Server mode, Linux server: server paths use "/", this machine's folders its own.
        {kServidorLinux, "B", "srv01:/opt/zorv_8/ARQ2017/"},
        {kServidorLinux, "D", "{S}mnt{S}zorv_8{S}ARQ2017{S}"},
        {kServidorLinux, "TB", "srv01:/opt/ZORV_8/GLYMOR/"},
        {kServidorLinux, "BKT", "/opt/zorv_8/ARQ2017/TEMP/"},
        {kServidorLinux, "BKF", "/opt/fotos/base.fdb "},
        {kServidorLinux, "BF", ":/opt/fotos/base.fdb "},
        {kServidorLinux, "EXE", "{S}mnt{S}ZORV_8{S}"},
        // Local mode, "\" server: the database is a file of this machine.
        {kLocal, "B", "{S}dados{S}zorv_8{S}base{S}ARQ2017{S}"},
        {kLocal, "D", "{S}dados{S}zorv_8{S}base{S}ARQ2017{S}"},
        {kLocal, "BK", "{S}dados{S}zorv_8{S}base{S}ARQ2017{S}"},
        {kLocal, "DA", "{S}dados{S}zorv_8{S}base{S}ARQ2016{S}"},
        {kLocal, "BA3", "{S}dados{S}zorv_8{S}base{S}ARQ2014{S}"},
        {kLocal, "B2A", "{S}dados{S}zorv_8{S}base{S}ARQ2015{S}"},
        {kLocal, "AP", "{S}dados{S}zorv_8{S}base{S}"},
        {kLocal, "EXE", "{S}dados{S}ZORV_8{S}"},
        {kLocal, "TD", "{S}dados{S}ZORV_8{S}GLYMOR{S}"},
        {kLocal, "td", "{S}dados{S}ZORV_8{S}GLYMOR{S}"},
        {kLocal, "Td", "{S}dados{S}ZORV_8{S}GLYMOR{S}"},
        {kLocal, "TB", "{S}dados{S}ZORV_8{S}GLYMOR{S}"},
        {kLocal, "DS", "{S}dados{S}ZORV_8{S}GLYMOR{S}"},
        {kLocal, "BKT", "{S}dados{S}ZORV_8{S}GLYMOR{S}"},
        {kLocal, "XX", "{S}dados{S}ZORV_8{S}GLYMOR{S}"},
        {"Ano=2017\nCaminho_Base_Dados={S}base{S}\n", "TD", "{S}base{S}GLYMOR{S}"},
        {"Ano=2017\nCaminho_Base_Dados={S}base{S}\n", "EXE", "{S}base{S}"},
        {"", "B", "ARQ{S}"},
        {"", "TD", "{S}GLYMOR{S}"},
        // Local mode, Linux server.
        {kLocalLinux, "B", "/dados/zorv_8/ARQ2017/"},
        {kLocalLinux, "DA2", "/dados/zorv_8/ARQ2015/"},
        {kLocalLinux, "TD", "/dados/ZORV_8/GLYMOR/"},
        {kLocalLinux, "EXE", "/dados/ZORV_8/"},
    };
    // Other rows pin odd inputs as they are kept. The Ano text is copied unchecked (ARQabc), a
    // blank Servidor stays before the colon, and only upper-case LINUX switches to "/". A photo
    // path ending in .fdb is used as given. BF without ServidorFOTOS starts with a bare colon, and
    // an empty INI gives "ARQ{S}".
    for (const auto &c : cases) {
        // The whole file is rewritten each time, so no key from a previous case leaks into the
        // next.
        writeIni(c.ini);
        // These expectations contain no "{T}", so expand runs without a temporary path; on failure
        // the code and the INI text are printed.
        EXPECT_EQ(CaminhoDB(c.code), expand(c.expected)) << c.code << " with\n" << c.ini;
    }
}

// With no INI at all, the results match the empty-INI rows: an empty year and an empty base
// folder.
TEST_F(Localizacao, CaminhoDBWithoutAnIniFileUsesTheDefaults)
{
    EXPECT_EQ(CaminhoDB("B"), "ARQ" + S);
    EXPECT_EQ(CaminhoDB("XX"), S + "GLYMOR" + S);
}

// Only codes that add or subtract years parse Ano. A non-numeric, empty, spaced or decimal year
// raises EConvertError, and so do stray characters after the offset ("DAX", "BS2x").
TEST_F(Localizacao, YearArithmeticRaisesOnAYearThatIsNotAWholeNumber)
{
    const struct {
        const char *ini;
        const char *code;
    } cases[] = {
        {"Ano=abc\nServidor=srv01\n", "DA"},
        {"Ano=\nServidor=srv01\n", "BS"},
        {"Ano=2017\nServidor=srv01\n", "DAX"},
        {"Ano=2017\nServidor=srv01\n", "BS2x"},
        {"Ano=20 17\nServidor=srv01\n", "B3A"},
        {"Ano=2017.0\nServidor=srv01\n", "BKA"},
        {"Ano=abc\n", "DA"},
        {"Ano=2017\n", "BAX"},
        {"Ano=x\n", "B4A"},
    };
    for (const auto &c : cases) {
        writeIni(c.ini);
        // EConvertError is expected even when Servidor is absent, so the parse happens in local
        // mode too.
        EXPECT_THROW(CaminhoDB(c.code), EConvertError) << c.code << " with " << c.ini;
    }
    // Codes that copy the year never fail on it.
    writeIni("Ano=abc\n");
    EXPECT_EQ(CaminhoDB("D"), "ARQabc" + S);
}

// One folder-creating code: an optional parent made beforehand, the path returned, and the folder
// that must exist afterwards.
struct FolderCase {
    const char *ini;
    const char *code;
    const char *makeFirst;  // folder made before the call, or ""
    const char *expected;   // result
    const char *created;    // folder that exists afterwards
};

// Folder codes create what they name. BKAB and TPB in server mode return a server path
// (C:\ZORV_8\...) yet create the matching folder under Diretorio_Servidor. TPD, TPB and RTM need
// their parent made first. A blank Diretorio_Servidor_GLYMOR falls back to Diretorio_Servidor,
// while a set one is cut at its zorv_8 segment.
TEST_F(Localizacao, CaminhoDBCreatesTheFoldersOfItsCodes)
{
    const char *const servidor = "Ano=2017\nServidor=srv01\nCaminho_Base_Dados=C:\\ZORV_8\\\n"
                                 "Diretorio_Servidor={T}{S}z{S}\n";
    const char *const local = "Ano=2017\nCaminho_Base_Dados={T}{S}b{S}\n";
    const FolderCase cases[] = {
        {servidor, "TD", "", "{T}{S}z{S}GLYMOR{S}", "{T}{S}z{S}GLYMOR"},
        {"Ano=2017\nServidor=srv01\nDiretorio_Servidor={T}{S}z{S}\nDiretorio_Servidor_GLYMOR=   \n", "TD", "",
         "{T}{S}z{S}GLYMOR{S}", "{T}{S}z{S}GLYMOR"},
        {"Ano=2017\nServidor=srv01\nDiretorio_Servidor={T}{S}z{S}\nDiretorio_Servidor_GLYMOR={T}{S}g{S}zorv_8{S}x{S}\n",
         "TD", "", "{T}{S}g{S}ZORV_8{S}GLYMOR{S}", "{T}{S}g{S}ZORV_8{S}GLYMOR"},
        {servidor, "BKAD", "", "{T}{S}z{S}ARQ2017{S}BCK{S}", "{T}{S}z{S}ARQ2017{S}BCK"},
        {servidor, "BKAB", "", "C:\\ZORV_8\\ARQ2017{S}BCK{S}", "{T}{S}z{S}ARQ2017{S}BCK"},
        {servidor, "TPD", "{T}{S}z{S}ARQ2017", "{T}{S}z{S}ARQ2017{S}TEMP{S}", "{T}{S}z{S}ARQ2017{S}TEMP"},
        {servidor, "TPB", "{T}{S}z{S}ARQ2017", "C:\\ZORV_8\\ARQ2017{S}TEMP{S}", "{T}{S}z{S}ARQ2017{S}TEMP"},
        {servidor, "DE", "", "{T}{S}z{S}ARQ2017{S}EXPORTA{S}", "{T}{S}z{S}ARQ2017{S}EXPORTA"},
        {servidor, "DI", "", "{T}{S}z{S}ARQ2017{S}IMPORTA{S}", "{T}{S}z{S}ARQ2017{S}IMPORTA"},
        {servidor, "RTM", "{T}{S}z", "{T}{S}z{S}RTM{S}", "{T}{S}z{S}RTM"},
        {local, "BKAD", "", "{T}{S}b{S}ARQ2017{S}BCK{S}", "{T}{S}b{S}ARQ2017{S}BCK"},
        {local, "BKAB", "", "{T}{S}b{S}ARQ2017{S}BCK{S}", "{T}{S}b{S}ARQ2017{S}BCK"},
        {local, "TPB", "{T}{S}b{S}ARQ2017", "{T}{S}b{S}ARQ2017{S}TEMP{S}", "{T}{S}b{S}ARQ2017{S}TEMP"},
        {local, "TPD", "{T}{S}b{S}ARQ2017", "{T}{S}b{S}ARQ2017{S}TEMP{S}", "{T}{S}b{S}ARQ2017{S}TEMP"},
        {local, "DE", "", "{T}{S}b{S}ARQ2017{S}EXPORTA{S}", "{T}{S}b{S}ARQ2017{S}EXPORTA"},
        {local, "di", "", "{T}{S}b{S}ARQ2017{S}IMPORTA{S}", "{T}{S}b{S}ARQ2017{S}IMPORTA"},
        {local, "RTM", "{T}{S}b", "{T}{S}b{S}RTM{S}", "{T}{S}b{S}RTM"},
    };
    for (const auto &c : cases) {
        // Folders left by the previous case are removed, so the isDir check proves this call
        // created them.
        QDir(root + "/z").removeRecursively();
        QDir(root + "/b").removeRecursively();
        QDir(root + "/g").removeRecursively();
        // mkpath is given the "/" form of the expanded native path.
        if (*c.makeFirst)
            ASSERT_TRUE(QDir().mkpath(QDir::fromNativeSeparators(expand(c.makeFirst, root))));
        writeIni(c.ini);
        EXPECT_EQ(CaminhoDB(c.code), expand(c.expected, root)) << c.code;
        // The created folder is checked without its trailing separator, which the returned path
        // keeps.
        EXPECT_TRUE(QFileInfo(QDir::fromNativeSeparators(expand(c.created, root))).isDir()) << c.code;
        // A second call finds the folder and still gives the path.
        EXPECT_EQ(CaminhoDB(c.code), expand(c.expected, root)) << c.code;
    }
}

// Each case must raise an Exception whose message names the native path that could not be created.
TEST_F(Localizacao, CaminhoDBRaisesWhenAFolderCannotBeCreated)
{
    writeBytes(root + "/arquivo", "x");  // a file where a folder is needed
    const struct {
        const char *ini;
        const char *code;
        const char *path;
    } cases[] = {
        {"Ano=2017\nServidor=srv01\nDiretorio_Servidor={T}{S}arquivo{S}zorv_8{S}\n", "TD",
         "{T}{S}arquivo{S}ZORV_8{S}GLYMOR{S}"},
        {"Ano=2017\nServidor=srv01\nDiretorio_Servidor={T}{S}arquivo{S}\n", "DE", "{T}{S}arquivo{S}ARQ2017{S}EXPORTA{S}"},
        // Only the last level is created for the temporary folder.
        {"Ano=2017\nServidor=srv01\nDiretorio_Servidor={T}{S}falta{S}\n", "TPD", "{T}{S}falta{S}ARQ2017{S}TEMP{S}"},
        {"Ano=2017\nCaminho_Base_Dados={T}{S}falta{S}\n", "TPB", "{T}{S}falta{S}ARQ2017{S}TEMP{S}"},
        {"Ano=2017\nCaminho_Base_Dados={T}{S}falta{S}\n", "RTM", "{T}{S}falta{S}RTM{S}"},
    };
    for (const auto &c : cases) {
        writeIni(c.ini);
        // The three outcomes are kept apart: no exception, a conversion error, or the expected
        // message.
        try {
            CaminhoDB(c.code);
            ADD_FAILURE() << "no exception for " << c.code;
        } catch (const EConvertError &) {
            // A conversion error is handled on its own, so it fails the case instead of reaching
            // the message check.
            ADD_FAILURE() << "conversion error for " << c.code;
        } catch (const Exception &e) {
            // The message text is compared exactly, with the path expanded into native form.
            EXPECT_EQ(e.Message(), QString::fromUtf8("Não é possível criar o diretório: ") + expand(c.path, root));
        }
    }
    // The TPD, TPB and RTM cases show that a missing parent is not created along the way.
    EXPECT_FALSE(QFileInfo::exists(root + "/falta"));
}

// ProductRoot cuts a path after its first segment named zorv_8 in any case, writes that segment as
// ZORV_8 and drops the trailing separator. "Zorv_8x" does not match, so the later "zorv_8" does. A
// path with no such segment comes back unchanged, trailing backslash included.
TEST_F(Localizacao, ProductRootKeepsTheFolderThatExistsAsWritten)
{
    EXPECT_EQ(ProductRoot("c:\\zorv_8\\dados\\"), "c:\\ZORV_8");
    EXPECT_EQ(ProductRoot("C:\\Zorv_8x\\zorv_8\\"), "C:\\ZORV_8");
    EXPECT_EQ(ProductRoot("C:\\Base\\"), "C:\\Base\\");

    // The folder exists in lower case: "TD" finds it instead of making a twin
    // in capitals where names differ by case.
    QDir().mkpath(root + "/p/zorv_8/GLYMOR");
    // The configured folder spells the segment in lower case, while TD produces ZORV_8.
    writeIni("Ano=2017\nServidor=srv01\nDiretorio_Servidor={T}{S}p{S}zorv_8{S}dados{S}\n");
    const QString td = CaminhoDB("TD");
    EXPECT_TRUE(QFileInfo(QDir::fromNativeSeparators(td)).isDir()) << td.toStdString();
    // Only one entry under "p" shows no upper-case twin was created on a case-sensitive file
    // system.
    EXPECT_EQ(QDir(root + "/p").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_TRUE(td.endsWith(S + "GLYMOR" + S));
}

// Without terminal services on, the result is the native program folder with a trailing separator.
TEST_F(Localizacao, CamIniUsuarioUsesTheProgramFolderWithoutTerminalServices)
{
    SetExceptionHook(nullptr);
    const QString programa = QDir::toNativeSeparators(prog) + S;
    EXPECT_EQ(camIniUsuario("ZORV.INI", false), programa);  // no INI at all
    EXPECT_TRUE(ExceptionHookInstalled());

    // Only a value read as S counts as on: "N", lower-case "s", "SIM" and blank all leave it off.
    for (const char *ts : {"N", "s", "SIM", ""}) {
        writeIni(QString("TERMINAL_SERVICES=%1\n").arg(ts));
        EXPECT_EQ(camIniUsuario("ZORV.INI", false), programa) << ts;
    }
    // APPDATA's folder is never created while terminal services are off.
    EXPECT_FALSE(QFileInfo::exists(appData));

    // Terminal services on, but no APPDATA: no per-user folder to use.
    writeIni("TERMINAL_SERVICES=S\n");
    // A blank or unset APPDATA gives no per-user folder, so the program folder is returned.
    qputenv("APPDATA", "  ");
    EXPECT_EQ(camIniUsuario("ZORV.INI", false), programa);
    qunsetenv("APPDATA");
    EXPECT_EQ(camIniUsuario("ZORV.INI", false), programa);
}

TEST_F(Localizacao, CamIniUsuarioCopiesTheIniOnceForEachUser)
{
    // The blanks around S are accepted, unlike lower case.
    writeIni("TERMINAL_SERVICES= S \nAno=2017\nCaminho_Base_Dados={S}base{S}\n");
    const QByteArray original = readBytes(prog + "/ZORV.INI");

    // The first call creates the per-user folder and copies the INI byte for byte.
    EXPECT_EQ(camIniUsuario("ZORV.INI", false), userDir());
    EXPECT_EQ(readBytes(userDir() + "ZORV.INI"), original);
    // CaminhoDB now resolves through the copy, which matches the original here.
    EXPECT_EQ(CaminhoDB("B"), expand("{S}base{S}ARQ2017{S}"));

    // The per-user copy is the one read from now on, and never replaced.
    writeIni("TERMINAL_SERVICES=S\nAno=2018\nCaminho_Base_Dados={S}usuario{S}\n", userDir());
    const QByteArray copia = readBytes(userDir() + "ZORV.INI");
    EXPECT_EQ(camIniUsuario("ZORV.INI", false), userDir());
    // Without the replace flag, an existing copy is left as it is, even when it differs from the
    // program folder's INI.
    EXPECT_EQ(readBytes(userDir() + "ZORV.INI"), copia);
    EXPECT_EQ(CaminhoDB("B"), expand("{S}usuario{S}ARQ2018{S}"));

    // Asked to replace, it refreshes the copy from the program folder.
    EXPECT_EQ(camIniUsuario("ZORV.INI", true), userDir());
    // With the replace flag, the copy is overwritten from the program folder, so the edited copy
    // is lost.
    EXPECT_EQ(readBytes(userDir() + "ZORV.INI"), original);
}

TEST_F(Localizacao, CamIniUsuarioFallsBackToTheProgramFolderWhenTheCopyFails)
{
    const QString programa = QDir::toNativeSeparators(prog) + S;
    writeIni("TERMINAL_SERVICES=S\n");

    // The per-user folder cannot be created.
    writeBytes(root + "/arquivo", "x");
    // APPDATA points at a file, so the per-user folder cannot be made beneath it.
    qputenv("APPDATA", (root + "/arquivo").toLocal8Bit());
    EXPECT_EQ(camIniUsuario("ZORV.INI", false), programa);

    // The file to copy is missing from the program folder.
    qputenv("APPDATA", appData.toLocal8Bit());
    // A source INI missing from the program folder gives the program folder and leaves no partial
    // copy.
    EXPECT_EQ(camIniUsuario("OUTRO.INI", false), programa);
    EXPECT_FALSE(QFileInfo::exists(userDir() + "OUTRO.INI"));
}

TEST_F(Localizacao, SmallHelpers)
{
    // The check is case-sensitive: only "LINUX" gives "/", and any other text gives a backslash.
    EXPECT_EQ(Barra("LINUX"), "/");
    EXPECT_EQ(Barra("linux"), "\\");
    EXPECT_EQ(Barra("WINDOWS"), "\\");
    EXPECT_EQ(BarraDir(), S);

    // The value round-trips through the local 8-bit encoding, so accented text comes back intact;
    // an unset variable reads as "".
    qputenv("LUMEQ_TESTE_VAR", QString::fromUtf8("ação").toLocal8Bit());
    EXPECT_EQ(GetEnvVarValue("LUMEQ_TESTE_VAR"), QString::fromUtf8("ação"));
    qunsetenv("LUMEQ_TESTE_VAR");
    EXPECT_EQ(GetEnvVarValue("LUMEQ_TESTE_VAR"), "");

    // A blank name selects the default client library, while any other text is returned untrimmed.
    EXPECT_EQ(VendorLibrary("  "), db::defaultClientLibrary());
    EXPECT_EQ(VendorLibrary(" fbclient.dll"), " fbclient.dll");
}

} // namespace

namespace {

// Needs a working Firebird client, because a real database file is created and dropped.
TEST_F(Localizacao, StatusConexaoOpensTheDatabaseInTheLocationOfTheCode)
{
    // This folder is what "TD" and "TB" resolve to under the INI below.
    const QString glymor = root + "/b/zorv_8/GLYMOR";
    ASSERT_TRUE(QDir().mkpath(glymor));
    db::ConnectionParams p;
    p.database = QDir::toNativeSeparators(glymor + "/TCE_PCASP.FDB");
    // If an EXPECT below fails, the drop at the end still runs; an ASSERT failure earlier skips
    // both.
    db::Connection::CreateDatabase(p);

    // Local mode: "TD" is read as "TB", the table-definitions folder.
    writeIni("Ano=2017\nCaminho_Base_Dados={T}{S}b{S}zorv_8{S}\nDLL=  \n");
    // In local mode "TD" and "TB" name the same folder, so both find the file. A missing file
    // fails, and so does "B", which looks in ARQ2017.
    EXPECT_TRUE(StatusConexao("TCE_PCASP.FDB", "TD"));
    EXPECT_TRUE(StatusConexao("TCE_PCASP.FDB", "TB"));
    EXPECT_FALSE(StatusConexao("FALTA.FDB", "TD"));
    EXPECT_FALSE(StatusConexao("TCE_PCASP.FDB", "B"));

    // A client library that does not load, a server that does not answer.
    writeIni("Ano=2017\nCaminho_Base_Dados={T}{S}b{S}zorv_8{S}\nDLL=nao_existe_fbclient\n");
    EXPECT_FALSE(StatusConexao("TCE_PCASP.FDB", "TD"));
    // Servidor names a host and port the test does not expect to answer; the failed connect yields
    // false, not an exception or message.
    writeIni("Ano=2017\nServidor=127.0.0.1/1\nCaminho_Base_Dados={T}{S}b{S}zorv_8{S}\n");
    EXPECT_FALSE(StatusConexao("TCE_PCASP.FDB", "TD"));

    // Removes the database so the temporary folder can be deleted.
    db::Connection::DropDatabase(p);
}

} // namespace
