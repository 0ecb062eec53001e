/*
 * Checks the error-log report: how GroupRelLog nests rows, what ExportRelLogPdf and RenderRelLog
 * put on paper, and how FromDataSets reads the log, client and logo datasets. The PDF tests render
 * into a temporary folder and read the result back through the pdftotext, pdfinfo and pdfimages
 * tools run as child processes, so these tools must be on the path. A global environment creates
 * an offscreen QGuiApplication before any test runs, since fonts and painting need one. Row and
 * Header give fixed contents, so the dates and times looked for are known.
 */
#include "frame/RelLog.h"

#include "db/DataSet.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fonts and painting need a GUI application; no screen is used. It is torn
// down before the program exits.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // An explicit platform choice is kept; otherwise the offscreen platform avoids needing a
        // display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    // QGuiApplication keeps references to argc and argv, so they are members living as long as
    // m_app.
    int m_argc = 1;
    char m_name[12] = "test_rellog";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};
// Registered during static initialisation, before the tests run; gtest takes ownership of the
// environment.
[[maybe_unused]] const auto *const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

RelLogRow Row(const QString &arquivo, const QString &registro, const QString &descricao,
              const QString &resolver = QStringLiteral("Corrija no cadastro."))
{
    // Every row carries the same generation date and time.
    return {arquivo, registro, descricao, resolver, QStringLiteral("10/03/2017"), QStringLiteral("09:15:00")};
}

RelLogData Header()
{
    RelLogData d;
    d.clnt1 = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    d.endere = QStringLiteral("RUA DAS FLORES, 100");
    d.cgc = QStringLiteral("12.345.678/0001-90");
    d.data = QStringLiteral("10/03/2017");
    d.hora = QStringLiteral("09:15:00");
    // The print time, which the footer shows as 05/03/2017 and 14:30:15.
    d.impressao = QDateTime(QDate(2017, 3, 5), QTime(14, 30, 15));
    return d;
}

// Waits up to 60 seconds; a timeout, crash or non-zero exit returns a bracketed message with the
// tool's error output instead of its text, so content checks fail showing why and Pages finds no
// count.
QString RunTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

class RelLogPdf : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Exports and returns the path.
    QString Export(const RelLogData &d, const QString &name = QStringLiteral("log.pdf"))
    {
        const QString path = m_dir.filePath(name);
        // EXPECT rather than ASSERT, as an ASSERT cannot be used in a function returning a value;
        // the path is returned either way.
        EXPECT_TRUE(ExportRelLogPdf(d, path));
        return path;
    }

    // Text of one page (0 = all pages) as pdftotext reads it.
    static QString Text(const QString &pdf, int page = 0)
    {
        QStringList args;
        // -f and -l set first and last page to the same number; "-" sends the text to standard
        // output.
        if (page > 0)
            args << "-f" << QString::number(page) << "-l" << QString::number(page);
        args << pdf << "-";
        return RunTool(QStringLiteral("pdftotext"), args);
    }

    static int Pages(const QString &pdf)
    {
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        for (const QString &line : info.split('\n'))
            if (line.startsWith(QStringLiteral("Pages:")))
                return line.mid(6).trimmed().toInt();
        // -1 when no such line is found, as when the tool failed.
        return -1;
    }

    QTemporaryDir m_dir;
};

} // namespace

// Consecutive rows form the groups; the order of the log decides, not sorting.
TEST(RelLogGroups, NestsConsecutiveRowsByFileRecordAndProblem)
{
    struct Case {
        const char *name;
        std::vector<RelLogRow> rows;
        QString expected;   // file[record:problem rows,...;...] ...
    };
    // Numbers in expected are indices into rows: identical consecutive rows keep only the first
    // index, so three equal rows give "A.REM[1:0]", while a problem repeated after another one
    // (third case) is listed again, as 2.
    const std::vector<Case> cases = {
        {"repeated row prints once",
         {Row("A.REM", "1", "P1"), Row("A.REM", "1", "P1"), Row("A.REM", "1", "P1")},
         "A.REM[1:0]"},
        {"same problem under two records",
         {Row("A.REM", "3", "P1"), Row("A.REM", "7", "P1")},
         "A.REM[3:0;7:1]"},
        {"two problems of one record, then a repeat of the first",
         {Row("A.REM", "1", "P1"), Row("A.REM", "1", "P2"), Row("A.REM", "1", "P1")},
         "A.REM[1:0,1,2]"},
        {"same record number in two files",
         {Row("A.REM", "1", "P1"), Row("B.REM", "1", "P1")},
         "A.REM[1:0] B.REM[1:1]"},
        {"file coming back after another starts a new group",
         {Row("A.REM", "1", "P1"), Row("B.REM", "2", "P1"), Row("A.REM", "1", "P1")},
         "A.REM[1:0] B.REM[2:1] A.REM[1:2]"},
        {"empty log", {}, ""},
    };
    for (const Case &c : cases) {
        QStringList files;
        // Flattens the groups into the expected notation so each case compares one string.
        for (const RelLogFileGroup &f : GroupRelLog(c.rows)) {
            QStringList records;
            for (const RelLogRecordGroup &r : f.records) {
                QStringList problems;
                for (int p : r.problems)
                    problems << QString::number(p);
                records << r.registro + ":" + problems.join(',');
            }
            files << f.arquivo + "[" + records.join(';') + "]";
        }
        EXPECT_EQ(files.join(' '), c.expected) << c.name;
    }
}

// Five rows, but the first two are identical, so four problems print under three record headings
// (EMPENHO.REM 3 and 8, CONTRATO.REM 1) and two file headings; the creditor text appears once for
// record 3 and once for record 8.
TEST_F(RelLogPdf, PrintsHeaderFooterAndEachDistinctProblemOnce)
{
    RelLogData d = Header();
    // A 40x50 blue logo, the one image the list below must show.
    d.logo = QImage(40, 50, QImage::Format_RGB32);
    d.logo.fill(Qt::blue);
    d.rows = {
        Row("EMPENHO.REM", "3", "Credor sem CPF/CNPJ.", "Ajuste o credor."),
        Row("EMPENHO.REM", "3", "Credor sem CPF/CNPJ.", "Ajuste o credor."),
        Row("EMPENHO.REM", "3", "Data inválida.", "Ajuste a data."),
        Row("EMPENHO.REM", "8", "Credor sem CPF/CNPJ.", "Ajuste o credor."),
        Row("CONTRATO.REM", "1", "Contrato sem número.", "Numere o contrato."),
    };
    const QString pdf = Export(d);
    const QString text = Text(pdf);

    for (const char *expected :
         {"PREFEITURA MUNICIPAL DE TESTE", "RUA DAS FLORES, 100", "CNPJ:", "12.345.678/0001-90",
          "ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS", "DATA/HORA DA GERAÇÃO:", "10/03/2017", "09:15:00",
          "Página:", "1 de 1", "Arquivo:", "EMPENHO.REM", "CONTRATO.REM", "Registro:", "Data:",
          "05/03/2017", "Hora:", "14:30:15", "TORVENIX", "Data inválida.", "Numere o contrato."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    EXPECT_EQ(text.count(QStringLiteral("Problema:")), 4) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Solução:")), 4);
    EXPECT_EQ(text.count(QStringLiteral("Registro:")), 3);
    EXPECT_EQ(text.count(QStringLiteral("Arquivo:")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Credor sem CPF/CNPJ.")), 2);
    EXPECT_EQ(Pages(pdf), 1);

    const QString images = RunTool(QStringLiteral("pdfimages"), {"-list", pdf});
    EXPECT_EQ(images.split('\n', Qt::SkipEmptyParts).size(), 2 + 1) << images.toStdString(); // 2 title lines
}

TEST_F(RelLogPdf, EmptyLogPrintsOnePageWithHeader)
{
    // Header only, no rows.
    const QString pdf = Export(Header());
    EXPECT_EQ(Pages(pdf), 1);
    const QString text = Text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 de 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Problema:")));
}

// Many problems run over several pages: numbered "n de m", every problem
// once, and a problem is never parted from its solution.
TEST_F(RelLogPdf, ManyProblemsKeepEachProblemTogetherAcrossPages)
{
    // 120 problems, three per record (i / 3 + 1 gives records 1 to 40), the first 70 under
    // EMPENHO.REM and the rest under LIQUIDACAO.REM; each description is long enough to wrap.
    RelLogData d = Header();
    const int problems = 120;
    for (int i = 0; i < problems; ++i) {
        const QString file = i < 70 ? QStringLiteral("EMPENHO.REM") : QStringLiteral("LIQUIDACAO.REM");
        d.rows.push_back(Row(file, QString::number(i / 3 + 1),
                             QStringLiteral("Problema numero %1 com texto de varias palavras para ocupar a linha do relatorio ate quebrar em duas linhas no papel A4.").arg(i),
                             QStringLiteral("Solucao %1.").arg(i)));
    }
    const QString pdf = Export(d);
    const int pages = Pages(pdf);
    ASSERT_GT(pages, 2);

    int seen = 0;
    for (int n = 1; n <= pages; ++n) {
        const QString text = Text(pdf, n);
        EXPECT_TRUE(text.contains(QStringLiteral("%1 de %2").arg(n).arg(pages))) << "page " << n;
        EXPECT_TRUE(text.contains(QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"))) << "page " << n;
        EXPECT_TRUE(text.contains(QStringLiteral("TORVENIX"))) << "page " << n;
        // Each page's problem count must match its solution count, and the counts over all pages
        // must add up to 120.
        const int onPage = text.count(QStringLiteral("Problema:"));
        EXPECT_EQ(onPage, text.count(QStringLiteral("Solução:"))) << "page " << n;
        // Every page under way carries its file heading.
        EXPECT_TRUE(text.contains(QStringLiteral("Arquivo:"))) << "page " << n;
        seen += onPage;
    }
    EXPECT_EQ(seen, problems);
}

// A file whose problems fit on a page but not in what is left of the current
// one starts on the next page, heading included.
TEST_F(RelLogPdf, FileGroupThatFitsOnAPageIsNotSplit)
{
    // Twelve problems of A.REM, then six of B.REM; B's group fits a page but not the space left on
    // page 1, so the report has exactly two pages with each file whole on one.
    RelLogData d = Header();
    for (int i = 0; i < 12; ++i)
        d.rows.push_back(Row("A.REM", "1", QStringLiteral("Problema A%1.").arg(i)));
    for (int i = 0; i < 6; ++i)
        d.rows.push_back(Row("B.REM", "2", QStringLiteral("Problema B%1.").arg(i)));
    const QString pdf = Export(d);
    ASSERT_EQ(Pages(pdf), 2);
    const QString first = Text(pdf, 1);
    const QString second = Text(pdf, 2);
    EXPECT_EQ(first.count(QStringLiteral("Problema:")), 12);
    EXPECT_FALSE(first.contains(QStringLiteral("B.REM")));
    EXPECT_TRUE(second.contains(QStringLiteral("B.REM")));
    EXPECT_FALSE(second.contains(QStringLiteral("A.REM")));
    EXPECT_EQ(second.count(QStringLiteral("Problema:")), 6);
}

// A problem longer than a page is not clipped: it runs on over the next pages.
TEST_F(RelLogPdf, ProblemTallerThanAPageContinuesOnNextPages)
{
    RelLogData d = Header();
    QString longText = QStringLiteral("INICIO ");
    // 400 lines separated by CRLF make one description taller than a page.
    for (int i = 0; i < 400; ++i)
        longText += QStringLiteral("Linha %1 da descricao muito longa.\r\n").arg(i);
    d.rows = {Row("EMPENHO.REM", "1", longText, QStringLiteral("Resolva no cadastro."))};
    const QString pdf = Export(d);
    const int pages = Pages(pdf);
    ASSERT_GE(pages, 3);

    const QString all = Text(pdf);
    EXPECT_EQ(all.count(QStringLiteral("Problema:")), 1);
    EXPECT_EQ(all.count(QStringLiteral("Solução:")), 1);
    EXPECT_TRUE(all.contains(QStringLiteral("Linha 399 da descricao muito longa.")));
    EXPECT_TRUE(Text(pdf, 1).contains(QStringLiteral("INICIO")));
    EXPECT_TRUE(Text(pdf, 1).contains(QStringLiteral("Problema:")));
    // The solution prints after the whole description, on the last page.
    EXPECT_TRUE(Text(pdf, pages).contains(QStringLiteral("Resolva no cadastro.")));
    // The continuation pages repeat the file and record headings.
    EXPECT_TRUE(Text(pdf, 2).contains(QStringLiteral("EMPENHO.REM")));
    EXPECT_TRUE(Text(pdf, 2).contains(QStringLiteral("Registro:")));
}

TEST_F(RelLogPdf, ExportReplacesOnlyOnSuccess)
{
    RelLogData d = Header();
    d.rows = {Row("EMPENHO.REM", "1", QStringLiteral("Um problema."))};

    // A file already at the target is replaced by a successful export.
    const QString path = m_dir.filePath(QStringLiteral("Report.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    ASSERT_TRUE(ExportRelLogPdf(d, path));
    EXPECT_TRUE(Text(path).contains(QStringLiteral("Um problema.")));

    const QString missingFolder = m_dir.filePath(QStringLiteral("nao/existe/Report.pdf"));
    // A missing folder makes the export fail and leaves no file behind.
    EXPECT_FALSE(ExportRelLogPdf(d, missingFolder));
    EXPECT_FALSE(QFile::exists(missingFolder));
}

TEST_F(RelLogPdf, SetsA4PortraitWithReportMargins)
{
    // The writer is set to Letter landscape first, so the checks show that RenderRelLog imposes A4
    // portrait itself.
    QPdfWriter writer(m_dir.filePath(QStringLiteral("page.pdf")));
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageOrientation(QPageLayout::Landscape);
    // An empty log renders one page; the return value is the page count.
    EXPECT_EQ(RenderRelLog(&writer, Header()), 1);
    const QPageLayout layout = writer.pageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
    EXPECT_NEAR(layout.margins(QPageLayout::Millimeter).left(), 6.35, 0.01);
    EXPECT_NEAR(layout.margins(QPageLayout::Millimeter).bottom(), 6.35, 0.01);
}

namespace {

// The log dataset as the generator defines it.
void CreateLog(db::DataSet &log)
{
    using T = db::FieldType;
    // Fixed-char fields, so stored text reads back padded to its width; date and time are typed
    // fields.
    log.SetFieldDefs({{"STATUS", T::FixedChar, 11},     {"TIPOARQUIVO", T::FixedChar, 50},
                      {"ARQUIVO", T::FixedChar, 50},    {"REGISTRO", T::Integer},
                      {"DESCRICAO", T::FixedChar, 5000}, {"RESOLVER", T::FixedChar, 5000},
                      {"DATA", T::Date},                {"HORA", T::Time}});
    log.CreateDataSet();
}

// RESOLVER is "Corrija " followed by the description, which the expectations below rely on.
void AddLog(db::DataSet &log, const QString &arquivo, int registro, const QString &descricao, QTime hora)
{
    log.Append();
    log.FieldByName("STATUS").SetValue(QStringLiteral("ERRO"));
    log.FieldByName("TIPOARQUIVO").SetValue(QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA"));
    log.FieldByName("ARQUIVO").SetValue(arquivo);
    log.FieldByName("REGISTRO").SetValue(registro);
    log.FieldByName("DESCRICAO").SetValue(descricao);
    log.FieldByName("RESOLVER").SetValue(QStringLiteral("Corrija ") + descricao);
    log.FieldByName("DATA").SetValue(QDate(2017, 3, 10));
    log.FieldByName("HORA").SetValue(hora);
    log.Post();
}

// Encodes a solid green image of the given size as BMP bytes, the form a logo blob holds.
QByteArray Bmp(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

TEST(RelLogFromDataSets, ReadsTheLogAsShownWithClientAndLogo)
{
    db::DataSet log(QStringLiteral("CdsLog"));
    CreateLog(log);
    AddLog(log, "EMPENHO.REM", 3, "Credor sem CPF.", QTime(9, 15, 0));
    AddLog(log, "EMPENHO.REM", 8, "Data inválida.", QTime(9, 15, 2));
    AddLog(log, "CONTRATO.REM", 1, "Sem número.", QTime(9, 16, 0));
    // The filter keeps the two EMPENHO.REM rows, and RecNo 2 puts the current record on the second
    // of them.
    log.SetFilter(QStringLiteral(" ARQUIVO = 'EMPENHO.REM' "));
    log.SetFiltered(true);
    log.SetRecNo(2);

    db::DataSet cliente(QStringLiteral("CdsCliente"));
    cliente.SetFieldDefs({{"CGC", db::FieldType::FixedChar, 18},
                          {"CLNT1", db::FieldType::FixedChar, 35},
                          {"ENDERE", db::FieldType::FixedChar, 30}});
    cliente.CreateDataSet();
    cliente.Append();
    cliente.FieldByName("CGC").SetValue(QStringLiteral("12.345.678/0001-90"));
    cliente.FieldByName("CLNT1").SetValue(QStringLiteral("PREFEITURA DE TESTE"));
    cliente.FieldByName("ENDERE").SetValue(QStringLiteral("RUA A, 1"));
    cliente.Post();

    db::DataSet logo(QStringLiteral("CdsLogo"));
    logo.SetFieldDefs({{"LOGO", db::FieldType::Blob}});
    logo.CreateDataSet();
    logo.Append();
    // Pictures stored through a graphic field carry an 8-byte header.
    logo.FieldByName("LOGO").SetValue(QByteArray("\x01\x00\x00\x01\x00\x00\x00\x00", 8) + Bmp(6, 4));
    logo.Post();

    // Rows come from the filtered log in its order, date and time from its first row (09:15:00,
    // not the current row's 09:15:02), and the logo is decoded from the blob after its header.
    const RelLogData d = FromDataSets(log, cliente, logo);
    EXPECT_EQ(d.clnt1, QStringLiteral("PREFEITURA DE TESTE"));   // CHAR blanks dropped
    EXPECT_EQ(d.endere, QStringLiteral("RUA A, 1"));
    EXPECT_EQ(d.cgc, QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(d.logo.size(), QSize(6, 4));
    EXPECT_EQ(d.data, QStringLiteral("10/03/2017"));
    EXPECT_EQ(d.hora, QStringLiteral("09:15:00"));
    ASSERT_EQ(d.rows.size(), 2u);   // the filtered log, in its order
    EXPECT_EQ(d.rows[0].arquivo, QStringLiteral("EMPENHO.REM"));
    EXPECT_EQ(d.rows[0].registro, QStringLiteral("3"));
    EXPECT_EQ(d.rows[0].descricao, QStringLiteral("Credor sem CPF."));
    EXPECT_EQ(d.rows[0].resolver, QStringLiteral("Corrija Credor sem CPF."));
    EXPECT_EQ(d.rows[1].registro, QStringLiteral("8"));
    EXPECT_EQ(d.rows[1].hora, QStringLiteral("09:15:02"));
    EXPECT_EQ(log.RecNo(), 2);      // the grid's row stays where it was

    // A plain picture reads as well; closed client and logo leave the header blank.
    logo.Edit();
    logo.FieldByName("LOGO").SetValue(Bmp(3, 5));
    logo.Post();
    EXPECT_EQ(FromDataSets(log, cliente, logo).logo.size(), QSize(3, 5));
    // With the client and logo datasets closed the header fields stay empty while the log rows are
    // still read.
    cliente.Close();
    logo.Close();
    const RelLogData blank = FromDataSets(log, cliente, logo);
    EXPECT_TRUE(blank.clnt1.isEmpty());
    EXPECT_TRUE(blank.logo.isNull());
    EXPECT_EQ(blank.rows.size(), 2u);
}
