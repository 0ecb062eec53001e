/*
 * Tests a print-preview window over a log report: it opens maximised at a custom 80% zoom with one
 * page and the PDF export action on its toolbar, export writes the PDF to whatever path a
 * replaceable chooser returns, a given-up or unwritable path writes nothing, and Qt's own texts
 * come out in Portuguese once the translations are installed. The fixture replaces the message
 * handler for each test with one that records "caption|text" and answers mbOK. That way no box can
 * block a test, and every message a test produces can be checked afterwards.
 */
#include "frame/MessageSeam.h"
#include "frame/ui/Application.h"
#include "frame/ui/RelLogPreview.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Three identical rows, yet the export test expects a single "Problema:" in the PDF text, so this
// fixture also checks how that label is counted across several rows.
RelLogData Sample()
{
    RelLogData d;
    d.clnt1 = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    d.cgc = QStringLiteral("12.345.678/0001-90");
    d.data = QStringLiteral("10/03/2017");
    d.hora = QStringLiteral("09:15:00");
    for (int i = 0; i < 3; ++i)
        d.rows.push_back({QStringLiteral("EMPENHO.REM"), QStringLiteral("4"), QStringLiteral("Credor sem CPF."),
                          QStringLiteral("Ajuste o credor."), d.data, d.hora});
    return d;
}

// Passing "-" as the output makes the tool print the text to standard output. The wait is capped
// at 60 s. If the tool fails or times out, whatever was read (possibly nothing) is returned, so a
// test fails on the text rather than on an exception.
QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class RelLogPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The old handler is kept so TearDown can put it back, and no test leaves this recording
        // handler installed.
        m_oldHandler = SetMessageHandler([this](const MessageRequest &r) {
            m_messages << r.caption + "|" + r.text;
            return mbOK;
        });
    }
    void TearDown() override { SetMessageHandler(m_oldHandler); }

    QTemporaryDir m_dir;
    QStringList m_messages;
    MessageHandler m_oldHandler;
};

} // namespace

TEST_F(RelLogPreviewTest, OpensMaximisedAt80PercentShowingTheReport)
{
    RelLogPreview preview(Sample());
    preview.show();
    QApplication::processEvents();

    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    ASSERT_NE(preview.previewWidget(), nullptr);
    EXPECT_EQ(preview.previewWidget()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_NEAR(preview.previewWidget()->zoomFactor(), 0.8, 1e-9);
    EXPECT_EQ(preview.previewWidget()->pageCount(), 1);
    // A checked fit action would contradict the custom zoom mode checked above, so every action
    // whose object name starts with "fit" must stay unchecked.
    for (QAction *a : preview.findChildren<QAction *>())
        if (a->objectName().startsWith(QStringLiteral("fit")))
            EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
    ASSERT_NE(preview.findChild<QToolBar *>(), nullptr);
    EXPECT_TRUE(preview.findChild<QToolBar *>()->actions().contains(preview.exportPdfAction()));
    preview.close();
}

TEST_F(RelLogPreviewTest, ExportButtonWritesThePdfTheUserChose)
{
    RelLogPreview preview(Sample());
    const QString path = m_dir.filePath(QStringLiteral("Report.pdf"));
    QString suggested;
    // The chooser gets the suggested path, which is recorded here, and answers with a file in the
    // temporary folder.
    preview.setPathChooser([&](QWidget *, const QString &s) { suggested = s; return path; });
    preview.exportPdfAction()->trigger();

    EXPECT_TRUE(suggested.endsWith(QStringLiteral("Report.pdf")));
    const QString text = PdfText(path);
    EXPECT_EQ(text.count(QStringLiteral("Problema:")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PREFEITURA MUNICIPAL DE TESTE")));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(RelLogPreviewTest, ExportGivenUpOrFailedWritesNothing)
{
    RelLogPreview preview(Sample());

    // An empty path counts as giving up: export fails without any message.
    preview.setPathChooser([](QWidget *, const QString &) { return QString(); });
    EXPECT_FALSE(preview.exportPdf());
    EXPECT_TRUE(m_messages.isEmpty());

    // The "sem/pasta" folders do not exist under the temporary folder, so the write fails. This
    // must leave no file behind and produce exactly one warning.
    const QString bad = m_dir.filePath(QStringLiteral("sem/pasta/Report.pdf"));
    preview.setPathChooser([&](QWidget *, const QString &) { return bad; });
    EXPECT_FALSE(preview.exportPdf());
    EXPECT_FALSE(QFile::exists(bad));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("Atenção|Não foi possível gravar o arquivo PDF:\r")));
}

TEST_F(RelLogPreviewTest, QtsOwnDialogsSpeakPortuguese)
{
    // After the install, the preview's window title and toolbar texts, and QFileDialog's
    // translations, are expected in Portuguese.
    ASSERT_TRUE(InstalaTraducoesQt(*QCoreApplication::instance(), m_dir.path()));
    RelLogPreview preview(Sample());
    EXPECT_EQ(preview.windowTitle(), QString::fromUtf8("Visualizar impressão")) << preview.windowTitle().toStdString();
    QStringList botoes;
    for (QAction *a : preview.findChild<QToolBar *>()->actions())
        botoes << a->text();
    EXPECT_TRUE(botoes.contains(QStringLiteral("Imprimir"))) << botoes.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(botoes.contains(QStringLiteral("Print"))) << botoes.join(QLatin1Char('|')).toStdString();
    // The folder chooser's texts.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Procurar em:"));
}
