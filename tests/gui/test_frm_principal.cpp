// The main window, the wait window and the message boxes, offscreen.
#include "frame/AppSettings.h"
#include "frame/AppTermination.h"
#include "frame/BaseDados.h"
#include "frame/Localizacao.h"
#include "frame/MessageSeam.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"
#include "generator/ui/FrmGerar.h"
#include "ui/FrmAguarde.h"
#include "ui/FrmPrincipal.h"
#include "ui/GroupBar.h"
#include "ui/MessageBoxes.h"
#include "ui/ScrollingText.h"
#include "ui/DBGrid.h"
#include "ui/UImg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::Installation;

namespace {

// Stands in for the generator window; it may refuse to close, as the
// generator does during a run.
class Filha : public QWidget {
public:
    // When true, closeEvent ignores the close, so the subwindow stays in the MDI area just as the
    // generator stays during a run; tests that set it turn it back off before the fixture tears
    // the window down.
    bool recusa = false;

protected:
    // The main window's exit and replace paths only see this choice: an accepted close lets the
    // child be deleted, an ignored one leaves it in place.
    void closeEvent(QCloseEvent *e) override
    {
        if (recusa)
            e->ignore();
        else
            e->accept();
    }
};

// Closed children are freed through deferred deletion, so QPointers to them only become null once
// DeferredDelete events are delivered; processEvents then handles whatever those deletions posted.
void processaExclusoes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Each test gets a fresh main window, registered in the global FrmPrincipal, and an empty
// generator creator, so the Generate button opens nothing unless a test installs its own creator.
class Janela : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearTerminationRequest();
        // SetGeradorCreator hands back the creator it replaces; keeping it lets TearDown put it
        // back and lets GenerateButtonOpensTheGeneratorWindow reinstall the real generator.
        geradorPadrao = TFrmPrincipal::SetGeradorCreator(nullptr);
        w = std::make_unique<TFrmPrincipal>();
        FrmPrincipal = w.get();
    }
    void TearDown() override
    {
        // The window goes first and its children's deferred deletions are flushed here, so nothing
        // it owned is still pending when the next test starts.
        w.reset();
        processaExclusoes();
        TFrmPrincipal::SetGeradorCreator(geradorPadrao);
        // Clearing the entity creator keeps a test's lambda, which captures that test's locals by
        // reference, from being called after the test ends.
        TFrmPrincipal::SetEntidadeCreator(nullptr);
        ClearTerminationRequest();
        SetProgramDir(QString());
    }
    // Looks up a descendant of the main window by object name; the result is nullptr when no child
    // of type T has that name, which is why callers assert on it first.
    template <typename T>
    T *filho(const char *nome)
    {
        return w->findChild<T *>(QString::fromLatin1(nome));
    }
    // Records message boxes instead of showing them: seen keeps each box in order, and answer is
    // the button a recorded question returns.
    testsupport::MessageRecorder boxes;
    TFrmPrincipal::ChildCreator geradorPadrao;
    std::unique_ptr<TFrmPrincipal> w;
};

} // namespace

TEST_F(Janela, ControlsCarryTheirNamesAndTexts)
{
    struct Botao {
        const char *nome;
        const char *texto;
        bool visivel;
    };
    // The texts are compared exactly, so their padding spaces and the & mnemonic of BtnRec are
    // part of what is checked; the last two buttons exist but stay hidden.
    const Botao botoes[] = {
        {"BtnGerar", "Gerador  Mensal ", true},     {"BtnErros", " Log de Erros      ", true},
        {"BtnEntidade", "Entidades          ", true}, {"BtnRec", "&Receitas                ", true},
        {"btnClassif", "Classif. das Contas", false}, {"btnDotacao", "Dotações", false},
    };
    w->show();
    for (const Botao &b : botoes) {
        SCOPED_TRACE(b.nome);
        auto *btn = filho<QPushButton>(b.nome);
        ASSERT_NE(btn, nullptr);
        EXPECT_EQ(btn->text(), QString::fromUtf8(b.texto));
        // isVisibleTo answers relative to the main window, so a hidden button is told apart from
        // one merely inside a window that is not on screen.
        EXPECT_EQ(btn->isVisibleTo(w.get()), b.visivel);
        EXPECT_EQ(btn->property("Tag").toInt(), 99);
        EXPECT_EQ(btn->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(filho<QPushButton>("BtnErros")->toolTip(), QStringLiteral("Relatório de erros."));
    EXPECT_EQ(filho<QPushButton>("BtnRec")->toolTip(),
              QStringLiteral("Manutenção de Receitas.\n"
                             "Preencher Nº de Documento e Tipo de Documento Financeiro por Grid."));
    EXPECT_TRUE(filho<QPushButton>("BtnGerar")->toolTip().contains(QStringLiteral("Abertura de Exercício")));
    EXPECT_TRUE(filho<QPushButton>("BtnGerar")->toolTip().contains(QStringLiteral("Movimento Mensal")));
    ASSERT_NE(filho<QPushButton>("BtnSite"), nullptr);
    ASSERT_NE(filho<QToolButton>("SbSair"), nullptr);

    auto *gr = filho<TGroupBar>("GrPrinc");
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(gr, w->GrPrinc);
    ASSERT_EQ(gr->Groups().size(), 2u);
    EXPECT_EQ(filho<TBarGroup>("GrGerar")->Caption(), QStringLiteral("Gerador QUIVEL"));
    EXPECT_EQ(filho<TBarGroup>("RzGroup1")->Caption(), QStringLiteral("Configurações"));
    EXPECT_EQ(w->PnBotoes->width(), 164);

    EXPECT_EQ(filho<QLabel>("Layout")->text(), QStringLiteral("Layout vs. 2017-01-01"));
    EXPECT_EQ(filho<QLabel>("Fabricante")->text(), QStringLiteral("TORVENIX"));
    EXPECT_EQ(w->Tribunal->ScrollDelay(), 50);
    for (const char *pane : {"Exercicio", "Versao", "Cliente", "Data", "Hora"})
        EXPECT_NE(filho<QLabel>(pane), nullptr) << pane;
    EXPECT_FALSE(filho<QLabel>("Hora")->text().isEmpty());
    // The year is taken at run time, so this check holds whenever the suite runs.
    EXPECT_TRUE(filho<QLabel>("Data")->text().contains(QString::number(QDate::currentDate().year())));
}

TEST_F(Janela, OpeningOneGroupClosesTheOther)
{
    // Both groups are closed first so each header click starts from a known state: opening one
    // must close the other.
    w->GrGerar->Close();
    w->RzGroup1->Close();
    w->GrGerar->Header()->click();
    EXPECT_TRUE(w->GrGerar->Opened());
    EXPECT_FALSE(w->RzGroup1->Opened());
    w->RzGroup1->Header()->click();
    EXPECT_TRUE(w->RzGroup1->Opened());
    EXPECT_FALSE(w->GrGerar->Opened());
}

TEST_F(Janela, GenerateButtonReplacesTheChild)
{
    // A QPointer becomes null when its widget is deleted, so criadas[0].isNull() below proves the
    // first child was destroyed and not just hidden.
    std::vector<QPointer<Filha>> criadas;
    TFrmPrincipal::SetGeradorCreator([&] {
        auto *f = new Filha;
        criadas.emplace_back(f);
        return f;
    });
    w->show();
    w->BtnGerar->click();
    ASSERT_EQ(criadas.size(), 1u);
    ASSERT_EQ(w->MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(w->MdiArea->subWindowList().first()->isMaximized());

    // The second click closes the first child and creates another; the old one is only deleted
    // once processaExclusoes delivers its deferred deletion.
    w->BtnGerar->click();
    processaExclusoes();
    ASSERT_EQ(criadas.size(), 2u);
    EXPECT_TRUE(criadas[0].isNull());
    EXPECT_FALSE(criadas[1].isNull());
    ASSERT_EQ(w->MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(w->MdiArea->subWindowList().first()->widget(), criadas[1].data());
}

TEST_F(Janela, GenerateButtonWithoutAGeneratorOpensNothing)
{
    w->show();
    w->BtnGerar->click();
    EXPECT_TRUE(w->MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(boxes.seen.empty());
}

// The first Exit click only closes the open child; only a click with no child left asks the
// question.
TEST_F(Janela, ExitButtonClosesTheChildFirstThenAsks)
{
    QPointer<Filha> filha;
    TFrmPrincipal::SetGeradorCreator([&] { return filha = new Filha; });
    w->show();
    w->BtnGerar->click();
    ASSERT_FALSE(filha.isNull());

    w->SbSair->click();
    processaExclusoes();
    EXPECT_TRUE(filha.isNull());
    EXPECT_TRUE(w->MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(TerminationRequested());

    // No: the program stays.
    w->SbSair->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Deseja sair do Sistema?"));
    EXPECT_EQ(boxes.seen[0].buttons, mbYes | mbNo);
    // No is the default button, so a user who just presses Enter stays in the program.
    EXPECT_EQ(boxes.seen[0].defaultButton, int(mbNo));
    EXPECT_FALSE(TerminationRequested());

    // With the recorder answering Yes, the third click asks again and this time requests
    // termination.
    boxes.answer = mbYes;
    w->SbSair->click();
    EXPECT_TRUE(TerminationRequested());
}

TEST_F(Janela, ExitButtonLeavesAChildThatRefusesToClose)
{
    QPointer<Filha> filha;
    TFrmPrincipal::SetGeradorCreator([&] {
        filha = new Filha;
        filha->recusa = true;
        return filha.data();
    });
    w->show();
    w->BtnGerar->click();
    // The child ignores its close, so Exit stops there: it shows no question and requests no
    // termination, and the subwindow stays.
    w->SbSair->click();
    processaExclusoes();
    EXPECT_FALSE(filha.isNull());
    EXPECT_EQ(w->MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(TerminationRequested());
    filha->recusa = false;
}

TEST_F(Janela, ClosingTheWindowRequestsTheEnd)
{
    w->show();
    w->close();
    EXPECT_TRUE(TerminationRequested());
}

TEST_F(Janela, SiteButtonOpensTheConfiguredLoginPage)
{
    QStringList abertas;
    // SetUrlOpener returns the opener it replaces, restored below; the lambda only records each
    // URL and reports it as opened.
    auto old = TFrmPrincipal::SetUrlOpener([&](const QString &url) {
        abertas << url;
        return true;
    });
    // With no login page configured, the button still opens a page ending in /QUIVEL/login.jsf;
    // the second click uses the page set just before it, which is then cleared again.
    w->BtnSite->click();
    SetQuivelLoginPage(QStringLiteral("https://exemplo.invalid/QUIVEL/login.jsf"));
    w->BtnSite->click();
    SetQuivelLoginPage(QString());
    TFrmPrincipal::SetUrlOpener(old);

    ASSERT_EQ(abertas.size(), 2);
    EXPECT_TRUE(abertas[0].endsWith(QStringLiteral("/QUIVEL/login.jsf")));
    EXPECT_EQ(abertas[1], QStringLiteral("https://exemplo.invalid/QUIVEL/login.jsf"));
}

TEST_F(Janela, EntityButtonShowsItsDialogModallyAndFreesIt)
{
    QPointer<QDialog> dialogo;
    bool modal = false;
    // The zero-delay timer fires inside the dialog's own event loop, so it can see the dialog
    // modal and visible before accept ends that loop.
    TFrmPrincipal::SetEntidadeCreator([&](QWidget *owner) {
        dialogo = new QDialog(owner);
        QTimer::singleShot(0, dialogo, [&] {
            modal = dialogo->isModal() && dialogo->isVisible();
            dialogo->accept();
        });
        return dialogo.data();
    });
    w->BtnEntidade->click();
    EXPECT_TRUE(modal);
    // The pointer being null after the click shows the button freed the dialog once it closed.
    EXPECT_TRUE(dialogo.isNull());
}

TEST_F(Janela, ShowHandlerOnAnInstallation)
{
    Installation inst;
    auto dm = inst.createDataModule();
    // The date is bound to the ? placeholder; its 2017 matches the EXERC:2017 label the test
    // expects below.
    inst.exec(QStringLiteral("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN) VALUES ('10', '1', ?)"),
              {QDate(2017, 3, 5)});
    // Both groups start open so the check that they are closed after showing shows the show
    // handler closing them.
    w->GrGerar->Open();
    w->RzGroup1->Open();
    // The checks run from the event loop once the window is shown.
    w->show();
    // The show handler's checks are queued, so they only run once the event loop processes them
    // here.
    QCoreApplication::processEvents();

    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(w->Exercicio->text(), QStringLiteral("EXERC:2017"));
    EXPECT_TRUE(w->Versao->text().startsWith(QStringLiteral("VRS: ")));
    EXPECT_FALSE(w->Cliente->text().isEmpty());
    EXPECT_FALSE(w->GrGerar->Opened());
    EXPECT_FALSE(w->RzGroup1->Opened());
    // The wait window came and went; the cursor is back to normal.
    EXPECT_EQ(FrmAguarde, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // An outdated table definition closes the window, which ends the program.
    inst.exec(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 7000"));
    // Calling FormShow directly runs the checks again; with NROSCRIPT at 7000 they show one
    // message, hide the window and request termination.
    w->FormShow();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(TerminationRequested());
}

TEST_F(Janela, ShowHandlerFailureGoesToTheHandlerAndTheWindowStays)
{
    Installation inst;
    auto dm = inst.createDataModule();
    // Without VERSAO the checks fail; the failure reaches the handler as one ERRO DE ESTRUTURA
    // box, and the window neither closes nor ends the program.
    inst.exec(QStringLiteral("DROP TABLE VERSAO"));
    w->show();
    w->FormShow();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(TerminationRequested());
}

TEST_F(Janela, LogButtonWithoutALog)
{
    Installation inst;
    auto dm = inst.createDataModule();
    w->BtnErros->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Arquivo de Log não Econtrado!"));
}

TEST_F(Janela, LogButtonWithABrokenLogShowsAMessage)
{
    Installation inst;
    auto dm = inst.createDataModule();
    // A truncated document, with nothing after its opening tag, makes reading the log fail; the
    // message must name LOG_ERROS.XML.
    QFile f(inst.programDir() + QStringLiteral("LOG_ERROS.XML"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<DATAPACKET");
    f.close();
    w->BtnErros->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("LOG_ERROS.XML"))) << boxes.seen[0].text.toStdString();
}

// ---------------------------------------------------------------- wait window

TEST(Aguarde, LooksAndCountsParts)
{
    TFrmAguarde a;
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Aguarde...."));
    EXPECT_EQ(a.size(), QSize(682, 99));
    EXPECT_TRUE(a.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(a.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(a.LblAviso->text(), QStringLiteral("  Aguarde..."));
    EXPECT_EQ(a.lblTitulo->text(), QStringLiteral("  Aguarde..."));
    EXPECT_EQ(a.TotalParts(), 0);
    EXPECT_FALSE(a.progresso->isTextVisible());
    // Five increments against a total of 3 leave the count at 3 and the bar at its maximum:
    // completed parts never pass the total.
    a.SetTotalParts(3);
    for (int i = 0; i < 5; ++i)
        a.IncPartsByOne();
    EXPECT_EQ(a.PartsComplete(), 3);
    EXPECT_EQ(a.progresso->value(), a.progresso->maximum());
}

TEST(Aguarde, HourglassWhileShownDefaultAfterwards)
{
    // After close the override stack is empty, so even this cross cursor set by the caller is
    // gone.
    QApplication::setOverrideCursor(Qt::CrossCursor); // the caller's own
    {
        TFrmAguarde a;
        a.show();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        a.close();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Freed while shown: the hourglass goes with it.
    {
        // Leaving the scope destroys the window while it is still shown; the check after the block
        // shows its hourglass removed as well.
        TFrmAguarde a;
        a.show();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---------------------------------------------------------------- message boxes

TEST(MessageBoxes, CaptionTextIconAndPortugueseButtons)
{
    // The fields are caption, text, icon, buttons and default button; the "\r" separating lines in
    // the text becomes "\n" in the box.
    std::unique_ptr<QMessageBox> box(BuildMessageBox(
        {QStringLiteral("Atenção"), QStringLiteral("linha 1\rlinha 2"), MsgIcon::Question, mbYes | mbNo, mbNo}));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Atenção"));
    EXPECT_EQ(box->text(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(box->button(QMessageBox::No)->text(), QStringLiteral("&Não"));
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    // After the click, MessageBoxResult maps the clicked Yes button back to mbYes.
    box->button(QMessageBox::Yes)->click();
    EXPECT_EQ(MessageBoxResult(*box, {QString(), QString(), MsgIcon::Question, mbYes | mbNo, mbNo}), int(mbYes));

    // A plain box carries the program's name.
    std::unique_ptr<QMessageBox> plain(BuildMessageBox({QString(), QStringLiteral("x"), MsgIcon::None, mbOK, mbOK}));
    EXPECT_EQ(plain->windowTitle(), QStringLiteral("LUMEQ2017"));
    EXPECT_EQ(plain->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(MessageBoxResult(*plain, {QString(), QString(), MsgIcon::None, mbOK, mbOK}), int(mbOK));
}

// A short text leaves the box wide enough for its caption: "Progresso
// Cancelado" under "LUMEQ2017" read "LUM…" in the title bar.
TEST(MessageBoxes, WideEnoughForTheirCaption)
{
    // The empty caption is included because it turns into the program's name; each box must exceed
    // its bold caption's width by at least 100 pixels.
    for (const char *caption : {"", "Atenção", "Um título bem mais longo que o texto da caixa"}) {
        SCOPED_TRACE(caption);
        std::unique_ptr<QMessageBox> box(BuildMessageBox(
            {QString::fromUtf8(caption), QStringLiteral("Progresso Cancelado"), MsgIcon::None, mbOK, mbOK}));
        box->show();
        QCoreApplication::processEvents();
        QFont negrito = box->font();
        negrito.setBold(true);
        EXPECT_GE(box->width(), QFontMetrics(negrito).horizontalAdvance(box->windowTitle()) + 100);
        box->hide();
    }
}

// Windows that offer only the close button: no minimise or maximise hint,
// a fixed size, and a minimise (which some window managers still offer) is
// undone, so a modal window never leaves the program blocked and hidden.
TEST(SoBotaoFechar, NoMinimiseNoMaximiseFixedSize)
{
    QDialog d;
    // Both the minimum and the maximum size are set to the given size, which fixes the window's
    // size.
    SoBotaoFechar(&d, QSize(300, 200));
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(d.minimumSize(), QSize(300, 200));
    EXPECT_EQ(d.maximumSize(), QSize(300, 200));
    d.show();
    d.setWindowState(Qt::WindowMinimized);
    // The short wait lets the minimise be delivered and undone before the state is checked.
    QTest::qWait(20);
    EXPECT_FALSE(d.isMinimized());
    EXPECT_TRUE(d.isVisible());
}

TEST_F(Janela, GenerateButtonOpensTheGeneratorWindow)
{
    Installation inst;
    auto dm = inst.createDataModule();
    // The real generator creator saved in SetUp is put back so the button builds a TFrmGerar.
    TFrmPrincipal::SetGeradorCreator(geradorPadrao);
    w->show();
    w->BtnGerar->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->MdiArea->subWindowList().size(), 1);
    QMdiSubWindow *sub = w->MdiArea->subWindowList().first();
    EXPECT_NE(qobject_cast<TFrmGerar *>(sub->widget()), nullptr);
    EXPECT_TRUE(sub->isMaximized());
    // Its title bar carries the program's icon, not the toolkit's.
    EXPECT_EQ(sub->windowIcon().pixmap(16, 16).toImage(), IconePrograma().pixmap(16, 16).toImage());
    // The streamed text is only evaluated when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    // Exit closes the generator child; the subwindow list is empty only after its deferred
    // deletion runs.
    w->SbSair->click();
    processaExclusoes();
    EXPECT_TRUE(w->MdiArea->subWindowList().isEmpty());
}
