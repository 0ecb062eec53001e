// The budget layouts and the collected revenue, end to end: the generation
// harness runs the real window on a local installation whose database holds
// the rows of tests/sql/orcamento_casos.sql; the written files are compared
// byte for byte with the expected ones under tests/data/orcamento/ and the
// validation log with the expected entries.
#include "db/DataPacket.h"
#include "db/DataSet.h"
#include "support/Installation.h"
#include "support/QStringPrint.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using testsupport::Installation;
using testsupport::InstallationOptions;

namespace {

// The six layouts' output files, in the order the harness reports them. The bad-input test takes
// the first four as the files written before the estimate, so the estimate must stay fifth.
const QStringList kArquivos{QStringLiteral("acaogoverno.rem"),    QStringLiteral("programatrabalho.rem"),
                            QStringLiteral("dotacao.rem"),        QStringLiteral("movdotmensal.rem"),
                            QStringLiteral("previsaoreceita.rem"), QStringLiteral("receitalancada.rem")};

// The other layouts of the budget-execution group stay out of these runs.
const QString kOutrosDaExecucao = QStringLiteral(
    "EMPENHO,ESTORNOEMPENHO,LIQUIDACAO,ANULACAOLIQUIDACAO,PAGAMENTOMENSAL,ANULACAOPAGAMENTOMENSAL,"
    "RETENCAOEMPENHO,NOTAFISCAL,CANCELAMENTONOTAFISCAL,LIQUIDACAONOTAFISCAL");

const QString kOrc = QStringLiteral("ORÇAMENTO");
const QString kExec = QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA");
const QString kFonte = QStringLiteral("NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO");
// The %1 is filled with the revenue code named in the entry, as in kSemTCE.arg("1722.01.01.00").
const QString kSemTCE = QStringLiteral("CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO. (RECEITA ZORV N° %1)");
const QString kOndeReceitas = QStringLiteral("MÓDULO LUMEQ - CONFIGURAÇÕES - RELACIONAR RECEITAS");

// One entry of the validation log, without its date and time.
struct Entrada {
    QString tipo;
    QString arquivo;
    int registro;
    QString descricao;
    QString resolver;
    // Compares all five fields, so EXPECT_EQ on a vector of entries checks each field and also the
    // order of the entries.
    bool operator==(const Entrada &o) const
    {
        return tipo == o.tipo && arquivo == o.arquivo && registro == o.registro && descricao == o.descricao
            && resolver == o.resolver;
    }
};

// Found by googletest through argument-dependent lookup in this namespace. A failing comparison
// then prints each entry as its fields joined by " | ".
void PrintTo(const Entrada &e, std::ostream *os)
{
    *os << QStringList{e.tipo, e.arquivo, QString::number(e.registro), e.descricao, e.resolver}
               .join(QStringLiteral(" | "))
               .toStdString();
}

// Strips only trailing blanks, so a field read as "DOTACAO.REM   " compares equal to
// "DOTACAO.REM". Leading blanks and other whitespace are kept.
QString semBrancosFinais(QString t)
{
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// An unreadable or absent file gives the "<ausente>" marker instead of an empty array. A check
// against QByteArray() therefore passes only for a file that exists and is empty.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// The path is built by literal concatenation with the build's data directory. For example,
// ("janeiro", "dotacao.rem") gives <data dir>/orcamento/janeiro/dotacao.rem.
QString esperado(const QString &caso, const QString &arquivo)
{
    return QStringLiteral(LUMEQ_TEST_DATA_DIR "/orcamento/") + caso + QLatin1Char('/') + arquivo;
}

// What one run left behind.
struct Execucao {
    // Stays -1 only if the result is never filled in. executa always overwrites it with the
    // process's exit code.
    int rc = -1;
    QStringList caixas;    // "CAPTION | TEXT"
    QStringList arquivos;  // "NAME | LINES | SIZE | STATUS | IMAGE"
    // Kept as text and left empty when stdout has no "errors: " line.
    QString erros;         // the run's error count
    // One entry per row of LOG_ERROS.XML, in the file's row order.
    std::vector<Entrada> log;
};

// The installation is static and shared by every test of the suite, so a test that changes the
// database must undo it. googletest builds a new fixture object per test, which gives each test
// its own output directory.
class LayoutsOrcamento : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instala(); }
    // Builds the installation from the scripts in the order listed. It then runs `depois`, which
    // the UTF-8 suite uses to reshape a table before any run.
    static void instala(const QStringList &depois = {})
    {
        InstallationOptions o;
        o.zorvScripts << QStringLiteral("generator.sql") << QStringLiteral("orcamento.sql")
                      << QStringLiteral("orcamento_casos.sql");
        o.revenueCodes = {{QStringLiteral("1112020000"), QStringLiteral("IPTU")},
                          {QStringLiteral("1113050100"), QStringLiteral("ISS")},
                          {QStringLiteral("1721010200"), QStringLiteral("FPM")}};
        // Owned through s_inst until TearDownTestSuite deletes it.
        s_inst = new Installation(o);
        for (const QString &sql : depois)
            s_inst->exec(sql);
    }
    static void TearDownTestSuite()
    {
        delete s_inst;
        s_inst = nullptr;
    }

    // Joined without a separator, so tdDir() must already end with one.
    static QString lista() { return s_inst->tdDir() + QStringLiteral("QX_RECEITAS_2015.xml"); }

    // A run of the six layouts for entity 1 in a month, through the harness
    // program; `sql` changes the database for this run only (`desfaz` undoes it).
    Execucao executa(int mes, const QStringList &sql = {}, const QStringList &desfaz = {})
    {
        // The run's own changes are applied before the connection is closed for the harness.
        for (const QString &s : sql)
            s_inst->exec(s);
        // Every run starts with TABEMPRESA's TRAVADIARIO cleared, whatever an earlier statement or
        // run left there.
        s_inst->exec(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL"));
        // The embedded engine lets one process at a time open the database.
        s_inst->connection().Close();
        // Old outputs are deleted first, so a file this run never writes reads as absent rather
        // than as a copy from an earlier run in the same test. The bad-input and estimate tests
        // run several times into one directory.
        for (const QString &a : kArquivos)
            QFile::remove(saida.filePath(a));

        QProcess p;
        p.setProgram(QStringLiteral(LUMEQ_GENERATION_HARNESS));
        // --out needs the trailing slash. The two groups, minus the unchecked execution layouts,
        // leave exactly the six files of kArquivos.
        p.setArguments({QStringLiteral("--program-dir"), s_inst->programDir(), QStringLiteral("--entity"),
                        QStringLiteral("1"), QStringLiteral("--month"), QString::number(mes), QStringLiteral("--out"),
                        saida.path() + QLatin1Char('/'), QStringLiteral("--groups"), QStringLiteral("orc,exec"),
                        QStringLiteral("--uncheck"), kOutrosDaExecucao});
        // stderr goes to the test's own stderr, while stdout is kept for the parsing below.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start();
        // A timeout after two minutes only records a failure. The exit code and output are still
        // read.
        EXPECT_TRUE(p.waitForFinished(120000));

        Execucao r;
        r.rc = p.exitCode();
        // Lines are sorted by prefix and the prefix is cut off. For example, "file: dotacao.rem |
        // 4 | 0 Kb |  | 1" becomes "dotacao.rem | 4 | 0 Kb |  | 1". Other lines are ignored, and a
        // later "errors: " line replaces an earlier one.
        for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (l.startsWith(QStringLiteral("box: ")))
                r.caixas << l.mid(5);
            else if (l.startsWith(QStringLiteral("file: ")))
                r.arquivos << l.mid(6);
            else if (l.startsWith(QStringLiteral("errors: ")))
                r.erros = l.mid(8);
        }
        db::DataSet ds;
        // The harness writes the validation log into the program directory, so it is read only
        // after the process has finished.
        db::LoadFromFile(ds, s_inst->programDir() + QStringLiteral("LOG_ERROS.XML"));
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // Reads a text field of the current row with its trailing blanks removed.
            auto t = [&](const char *c) { return semBrancosFinais(ds.FieldByName(QString::fromLatin1(c)).AsString()); };
            r.log.push_back(Entrada{t("TIPOARQUIVO"), t("ARQUIVO"), ds.FieldByName(QStringLiteral("REGISTRO")).AsInteger(),
                                    t("DESCRICAO"), t("RESOLVER")});
        }
        // The undo statements run after the log is read. No assertion in this method aborts, so
        // they run on every call.
        for (const QString &s : desfaz)
            s_inst->exec(s);
        return r;
    }

    // The run's files against the expected ones of `caso`.
    void comparaArquivos(const QString &caso, const QStringList &arquivos = kArquivos)
    {
        // A missing expected file ends only this helper through ASSERT_NE; the calling test goes
        // on.
        for (const QString &a : arquivos) {
            SCOPED_TRACE(a.toStdString());
            const QByteArray e = conteudo(esperado(caso, a));
            ASSERT_NE(e, QByteArray("<ausente>"));
            // Compared as std::string so that googletest prints both contents on a mismatch.
            EXPECT_EQ(conteudo(saida.filePath(a)).toStdString(), e.toStdString());
        }
    }

    static Installation *s_inst;
    QTemporaryDir saida;
};
Installation *LayoutsOrcamento::s_inst = nullptr;

TEST_F(LayoutsOrcamento, JanuaryWritesTheOpeningOfTheYear)
{
    // January writes the opening files: actions, programs, appropriations and estimate.
    const Execucao r = executa(1);
    EXPECT_EQ(r.rc, 0);
    comparaArquivos(QStringLiteral("janeiro"));
    // Two fiches without a source of funds: one entry, the first row's.
    EXPECT_EQ(r.log, (std::vector<Entrada>{
                         {kOrc, QStringLiteral("DOTACAO.REM"), 1, kFonte,
                          QStringLiteral("MÓDULO ORÇAMENTO - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA")}}));
    // One error entry is enough for the run's box to report files with errors.
    EXPECT_EQ(r.caixas, QStringList{QStringLiteral("ERRO | Existem Arquivos Gerados com Erro!")});
    // Each row reads as name, lines, size, status, image. Only dotacao.rem, the file holding the
    // logged row, carries the error status and image 0.
    EXPECT_EQ(r.arquivos, (QStringList{
                              QStringLiteral("acaogoverno.rem | 3 | 1 Kb |  | 1"),
                              QStringLiteral("programatrabalho.rem | 3 | 1 Kb |  | 1"),
                              QStringLiteral("dotacao.rem | 4 | 0 Kb | 1 REGISTROS COM ERROS! | 0"),
                              QStringLiteral("movdotmensal.rem | 1 | 0 Kb |  | 1"),
                              QStringLiteral("previsaoreceita.rem | 5 | 0 Kb |  | 1"),
                              QStringLiteral("receitalancada.rem | 2 | 0 Kb |  | 1"),
                          }));
    // The count matches the single log entry.
    EXPECT_EQ(r.erros, QStringLiteral("1"));
}

TEST_F(LayoutsOrcamento, MarchLeavesTheOpeningFilesEmptyAndWritesTheMonthsChanges)
{
    const Execucao r = executa(3);
    EXPECT_EQ(r.rc, 0);
    comparaArquivos(QStringLiteral("marco"));
    // Both entries belong to the monthly movement file, at its records 1 and 6.
    EXPECT_EQ(r.log, (std::vector<Entrada>{
                         {kOrc, QStringLiteral("MOVDOTMENSAL.REM"), 1, kFonte, QStringLiteral("MÓDULO CONTAS")},
                         {kOrc, QStringLiteral("MOVDOTMENSAL.REM"), 6,
                          QStringLiteral("NÚMERO DO DECRETO NÃO PODE SER VAZIO"), QStringLiteral("MÓDULO CONTAS")}}));
    // The opening files are reported with 0 lines and image 2, while the month's movements and
    // collected revenue are written.
    EXPECT_EQ(r.arquivos, (QStringList{
                              QStringLiteral("acaogoverno.rem | 0 | 0 Kb |  | 2"),
                              QStringLiteral("programatrabalho.rem | 0 | 0 Kb |  | 2"),
                              QStringLiteral("dotacao.rem | 0 | 0 Kb |  | 2"),
                              QStringLiteral("movdotmensal.rem | 14 | 2 Kb | 2 REGISTROS COM ERROS! | 0"),
                              QStringLiteral("previsaoreceita.rem | 0 | 0 Kb |  | 2"),
                              QStringLiteral("receitalancada.rem | 6 | 0 Kb |  | 1"),
                          }));
}

TEST_F(LayoutsOrcamento, AnUnmappedRevenueCodeOfAnyEntityEmptiesTheCollectedRevenue)
{
    const Execucao r = executa(4);
    EXPECT_EQ(r.rc, 0);
    // The whole file set for April is compared against the "abril" expectations.
    comparaArquivos(QStringLiteral("abril"));
    // One entry per code, in code order; the first is another entity's.
    EXPECT_EQ(r.log, (std::vector<Entrada>{
                         {kExec, QStringLiteral("RECEITALANCADA.REM"), 1, kSemTCE.arg(QStringLiteral("1722.01.01.00")),
                          kOndeReceitas},
                         {kExec, QStringLiteral("RECEITALANCADA.REM"), 2, kSemTCE.arg(QStringLiteral("1919.99.00.00")),
                          kOndeReceitas}}));
    // Checked first so that the index below cannot run past the list.
    ASSERT_EQ(r.arquivos.size(), 6);
    // Two unmapped codes leave the collected-revenue file with 0 lines and the status of two
    // erroneous records.
    EXPECT_EQ(r.arquivos[5], QStringLiteral("receitalancada.rem | 0 | 0 Kb | 2 REGISTROS COM ERROS! | 0"));
}

TEST_F(LayoutsOrcamento, Year2014ReportsTheBudgetLinesWithTheirOwnAccount)
{
    // The fixture year is switched to 2014 for this run only. It is restored to '2017', the value
    // the other tests rely on.
    const Execucao r = executa(1, {QStringLiteral("UPDATE CADCLI SET MEXER = '2014'")},
                               {QStringLiteral("UPDATE CADCLI SET MEXER = '2017'")});
    EXPECT_EQ(r.rc, 0);
    comparaArquivos(QStringLiteral("ano2014"));
    // This year's run produces no validation entries at all.
    EXPECT_TRUE(r.log.empty());
    ASSERT_EQ(r.caixas.size(), 1);
    // Only the start of the text is checked, since the box may add more after it.
    EXPECT_TRUE(r.caixas[0].startsWith(QStringLiteral("OK | Arquivos Gerados com Sucesso!"))) << r.caixas[0].toStdString();
}

TEST_F(LayoutsOrcamento, AnUnmappedEstimateCodeEmptiesTheEstimateInJanuaryOnly)
{
    // An estimate row whose revenue code has no court mapping. `apaga` removes it after each run.
    const QString insere = QStringLiteral("INSERT INTO RECORC VALUES (208, 2, '1722.01.01.00', 1000.00)");
    const QString apaga = QStringLiteral("DELETE FROM RECORC WHERE FICHA = 208");
    const Execucao janeiro = executa(1, {insere}, {apaga});
    // The estimate file must exist and be empty. An absent file would read as the "<ausente>"
    // marker.
    EXPECT_EQ(conteudo(saida.filePath(QStringLiteral("previsaoreceita.rem"))), QByteArray());
    comparaArquivos(QStringLiteral("janeiro"), {QStringLiteral("dotacao.rem"), QStringLiteral("receitalancada.rem")});
    // Entry 0 is the DOTACAO source-of-funds entry from January, so only entry 1 is checked.
    ASSERT_EQ(janeiro.log.size(), 2u);
    EXPECT_EQ(janeiro.log[1], (Entrada{kOrc, QStringLiteral("PREVISAORECEITA.REM"), 1,
                                       kSemTCE.arg(QStringLiteral("1722.01.01.00")), kOndeReceitas}));

    // In another month the estimate's check finds nothing to report.
    const Execucao marco = executa(3, {insere}, {apaga});
    // The March run writes into the same directory, and executa clears January's files first.
    comparaArquivos(QStringLiteral("marco"));
    // Two entries, both from the monthly movement file as in the plain March run.
    EXPECT_EQ(marco.log.size(), 2u);
    for (const Entrada &e : marco.log)
        EXPECT_NE(e.arquivo, QStringLiteral("PREVISAORECEITA.REM"));
}

// ------------------------------------------------------------------ bad input

TEST_F(LayoutsOrcamento, AMissingOrMalformedCourtListStopsTheRunAtTheEstimate)
{
    // The list's bytes are kept so they can be written back after the cases.
    const QByteArray original = conteudo(lista());
    db::DataSet semReceita;
    // A packet with only CODIGO, so it lacks the RECEITA field that the third case expects to be
    // reported.
    semReceita.SetFieldDefs({{QStringLiteral("CODIGO"), db::FieldType::String, 20}});
    semReceita.CreateDataSet();
    const struct {
        const char *caso;
        QByteArray lista;  // empty: no file
        const char *caixa;
    } casos[] = {
        // As the revenue window says it, in Portuguese, with the path.
        {"missing", QByteArray(), "Atenção | A lista de receitas do TCE não foi encontrada: "},
        {"malformed", QByteArray("<?xml version=\"1.0\"?><DATAPACKET><METADATA>"),
         "Atenção | Arquivo \"QX_RECEITAS_2015.xml\": Pacote de dados XML inválido"},
        {"without RECEITA", db::SaveToXml(semReceita),
         "Atenção | A lista de receitas do TCE \"QX_RECEITAS_2015.xml\" não tem o campo RECEITA."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from no list file. An empty `lista` leaves it that way.
        QFile::remove(lista());
        if (!c.lista.isEmpty()) {
            QFile f(lista());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.lista);
        }
        const Execucao r = executa(1);
        // Exit code 1 is how the harness reports a stopped run.
        EXPECT_EQ(r.rc, 1);
        ASSERT_EQ(r.caixas.size(), 1);
        EXPECT_TRUE(r.caixas[0].startsWith(QString::fromUtf8(c.caixa))) << r.caixas[0].toStdString();
        // For the missing file, the message ends with the list's path in native separators.
        if (c.lista.isEmpty())
            EXPECT_TRUE(r.caixas[0].endsWith(QDir::toNativeSeparators(lista()))) << r.caixas[0].toStdString();
        // The files before the estimate are whole, the estimate's is empty,
        // the collected revenue's never opened; the log on disk holds the
        // entry the run had listed before it stopped.
        comparaArquivos(QStringLiteral("janeiro"), kArquivos.mid(0, 4));
        // The estimate's file was opened and left empty, unlike the collected revenue's, which
        // must not exist.
        EXPECT_EQ(conteudo(saida.filePath(QStringLiteral("previsaoreceita.rem"))), QByteArray());
        EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("receitalancada.rem"))));
        EXPECT_EQ(r.log, (std::vector<Entrada>{
                             {kOrc, QStringLiteral("DOTACAO.REM"), 1, kFonte,
                              QStringLiteral("MÓDULO ORÇAMENTO - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA")}}));
    }
    // Opening for writing truncates, so the original bytes replace the last case's list.
    QFile f(lista());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(original);
}

TEST_F(LayoutsOrcamento, AnAmountTooWideStopsTheRunWithoutAHalfLine)
{
    // Two fiches of one classification whose sum needs 14 integer digits;
    // it sorts after the other appropriations.
    const QString fiche = QStringLiteral(
        "INSERT INTO DESDIS VALUES (%1, 1, '02', '03', '00', '1.001', '0001', '4', '6', '90', '71', '01.100.0000', "
        "'28', '843', 9999999999999.99, 'N', 'OR', NULL)");
    // Two fiches of 9999999999999.99 each sum to 19999999999999.98, which has 14 integer digits.
    // The DELETE removes both afterwards.
    const Execucao r = executa(1, {fiche.arg(20), fiche.arg(21)},
                               {QStringLiteral("DELETE FROM DESDIS WHERE FICHA IN (20, 21)")});
    EXPECT_EQ(r.rc, 1);
    ASSERT_EQ(r.caixas.size(), 1);
    // The box shows the sum with a decimal comma.
    EXPECT_TRUE(r.caixas[0].contains(QStringLiteral("19999999999999,98"))) << r.caixas[0].toStdString();
    // The appropriation file equals January's, so no partial line was appended before the stop.
    comparaArquivos(QStringLiteral("janeiro"), {QStringLiteral("dotacao.rem")});
    // The run stopped before the next layout created its file.
    EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("movdotmensal.rem"))));
}

// A text column in UTF-8 holding characters that Windows-1252 lacks: the
// database refuses to hand them over and the run stops with the handler's
// message saying so, leaving the file being written empty.
class LayoutsOrcamentoUtf8 : public LayoutsOrcamento {
protected:
    // Hides the base suite's setup, so this suite gets its own installation. The inherited
    // TearDownTestSuite deletes it.
    static void SetUpTestSuite()
    {
        // Copying NOME into a new UTF8 column, dropping it and renaming the copy leaves
        // TABPROJATIV.NOME with the UTF8 character set.
        instala({QStringLiteral("ALTER TABLE TABPROJATIV ADD NOME_UTF8 VARCHAR(400) CHARACTER SET UTF8"),
                 QStringLiteral("UPDATE TABPROJATIV SET NOME_UTF8 = NOME"),
                 QStringLiteral("ALTER TABLE TABPROJATIV DROP NOME"),
                 QStringLiteral("ALTER TABLE TABPROJATIV ALTER NOME_UTF8 TO NOME"),
                 // "Escola " followed by a face beyond the basic plane and "ő".
                 QStringLiteral("UPDATE TABPROJATIV SET NOME = CAST(x'4573636F6C6120F09F9880C591' "
                                "AS VARCHAR(400) CHARACTER SET UTF8) WHERE PROJATIV = '2.002'")});
    }
};

TEST_F(LayoutsOrcamentoUtf8, ATextOutsideTheCodePageStopsTheRun)
{
    const Execucao r = executa(1);
    // The handler's stop gives exit code 1.
    EXPECT_EQ(r.rc, 1);
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_TRUE(r.caixas[0].startsWith(QStringLiteral(
        "Atenção | Um texto do banco de dados tem caractere que não pode ser convertido para a página de código "
        "Windows-1252 (WIN1252) usada pelo sistema.")))
        << r.caixas[0].toStdString();
    // The first layout's file exists but stays empty.
    EXPECT_EQ(conteudo(saida.filePath(QStringLiteral("acaogoverno.rem"))), QByteArray());
    // The run ended before the second layout's file was created.
    EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("programatrabalho.rem"))));
}

} // namespace

namespace {

// The demo installation of scripts/run: its budget rows give lines in a
// January and a March run. Built from the demo scripts of resources/demo/
// when the frame's demo content is there.
TEST(DemoOrcamento, JanuaryAndMarchWriteTheirFiles)
{
    // The demo scripts are located relative to the build's SQL directory.
    const QString demo = QStringLiteral(LUMEQ_TEST_SQL_DIR "/../../resources/demo/");
    // Without the demo entity's script, the test is skipped rather than failed.
    if (!QFile::exists(demo + QStringLiteral("zorv_demo.sql")))
        GTEST_SKIP() << "sem o conteúdo de demonstração do cadastro";
    InstallationOptions o;
    // The demo's own budget script and entity rows run after the base scripts they build on.
    o.zorvScripts = {QStringLiteral("frame.sql"), QStringLiteral("pcasp_zorv.sql"), QStringLiteral("generator.sql"),
                     QStringLiteral("orcamento.sql"), demo + QStringLiteral("orcamento.sql"),
                     demo + QStringLiteral("zorv_demo.sql")};
    o.revenueCodes = {{QStringLiteral("1112020000"), QStringLiteral("IPTU")},
                      {QStringLiteral("1113050100"), QStringLiteral("ISS")}};
    // A separate installation for this test only, independent of the fixture's shared one.
    Installation inst(o);
    QTemporaryDir saida;
    // Runs the harness with the same arguments as the fixture's executa, but keeps only the name
    // and line count of each file.
    const auto executa = [&](int mes) {
        QProcess p;
        p.setProgram(QStringLiteral(LUMEQ_GENERATION_HARNESS));
        p.setArguments({QStringLiteral("--program-dir"), inst.programDir(), QStringLiteral("--entity"),
                        QStringLiteral("1"), QStringLiteral("--month"), QString::number(mes), QStringLiteral("--out"),
                        saida.path() + QLatin1Char('/'), QStringLiteral("--groups"), QStringLiteral("orc,exec"),
                        QStringLiteral("--uncheck"), kOutrosDaExecucao});
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start();
        EXPECT_TRUE(p.waitForFinished(120000));
        // Every demo run must end with exit code 0.
        EXPECT_EQ(p.exitCode(), 0);
        QStringList linhas;
        // section(" | ", 0, 1) keeps the first two fields. For example, "file: acaogoverno.rem | 4
        // | 1 Kb |  | 1" becomes "file: acaogoverno.rem | 4", and mid(6) cuts it to
        // "acaogoverno.rem | 4".
        for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (l.startsWith(QStringLiteral("file: ")))
                linhas << l.section(QStringLiteral(" | "), 0, 1).mid(6);
        return linhas;
    };
    // January writes lines in all six files.
    EXPECT_EQ(executa(1), (QStringList{QStringLiteral("acaogoverno.rem | 4"), QStringLiteral("programatrabalho.rem | 4"),
                                       QStringLiteral("dotacao.rem | 4"), QStringLiteral("movdotmensal.rem | 2"),
                                       QStringLiteral("previsaoreceita.rem | 3"),
                                       QStringLiteral("receitalancada.rem | 3")}));
    // In March the opening files report 0 lines, while the monthly movements and collected revenue
    // still have lines.
    EXPECT_EQ(executa(3), (QStringList{QStringLiteral("acaogoverno.rem | 0"), QStringLiteral("programatrabalho.rem | 0"),
                                       QStringLiteral("dotacao.rem | 0"), QStringLiteral("movdotmensal.rem | 2"),
                                       QStringLiteral("previsaoreceita.rem | 0"),
                                       QStringLiteral("receitalancada.rem | 4")}));
}

} // namespace
