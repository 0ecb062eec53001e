// The generator window offscreen and the generation harness: what a user sees
// of a run (file list, images, pink rows, the log tab) and how the harness
// reports it.
#include "BaseDados.h"
#include "MessageSeam.h"
#include "db/DataPacket.h"
#include "generator/LayoutTable.h"
#include "generator/ui/FrmGerar.h"
#include "ui/FrmPrincipal.h"
#include "ui/UImg.h"
#include "harness/GenerationHarness.h"
#include "support/Installation.h"
#include "support/LayoutTeste.h"
#include "support/QStringPrint.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QStyle>
#include <set>
#include "support/MessageRecorder.h"

using testsupport::Installation;
using testsupport::InstallationOptions;
using testsupport::InsereLinhasTeste;
using testsupport::LayoutTeste;
using testsupport::SubstituiLayout;

namespace {

// The frame is tested with the tests' own writers: every real layout writer
// is replaced by one that does nothing (the fixture lacks their tables).
void SoEscritoresDeTeste(TFrmGerar &f)
{
    // Walks every group and every layout of the table and swaps its writer for a lambda that does
    // nothing. Callers that need a working layout call SubstituiLayout again after this, since the
    // later replacement for a name is the one that runs.
    for (const GrupoEntry &g : TabelaDeLayouts())
        for (const LayoutEntry &l : g.layouts)
            SubstituiLayout(f.Gerador(), l.nome, [](TGerador &) {});
}

InstallationOptions opcoes()
{
    InstallationOptions o;
    // The list is assigned here and extended by the next statement, so these two statements must
    // stay in this order or the appended scripts are lost.
    o.zorvScripts = {QStringLiteral("frame.sql"), QStringLiteral("pcasp_zorv.sql"), QStringLiteral("cliente.sql"),
                     QStringLiteral("generator.sql"), QStringLiteral("generator_sintetico.sql")};
    // The harness process runs the public-works group with its real writers,
    // on empty tables.
    o.zorvScripts << QStringLiteral("orcamento.sql") << QStringLiteral("despesa.sql")
                  << QStringLiteral("transferencias_obras.sql");
    return o;
}

// One Installation serves every test in the suite, created once and deleted once, while each test
// gets its own temporary output folder. State left in the shared database or data folder must
// therefore be reset per test in SetUp.
class Janela : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_inst = new Installation(opcoes()); }
    static void TearDownTestSuite()
    {
        delete s_inst;
        // Cleared so nothing can reach the deleted installation through a stale pointer.
        s_inst = nullptr;
    }
    void SetUp() override
    {
        // Rows inserted by an earlier test would otherwise be written again by this test's layouts
        // and change every count it checks.
        s_inst->exec(QStringLiteral("DELETE FROM TESTE_REM"));
        // Removes the parameter file from the data folder so settings saved by an earlier run do
        // not carry into this one.
        QFile::remove(s_inst->dataDir() + QStringLiteral("LUMEQPARAM.INI"));
        // The trailing slash lets tests build file paths by plain concatenation, as in pasta +
        // "liquidacao.rem".
        pasta = out.path() + QLatin1Char('/');
    }

    // Runs the harness in this process; returns its output lines.
    QStringList harness(QStringList args, int &rc, const std::function<void(TFrmGerar &)> &prepara = {})
    {
        // The program folder and this test's output folder come first; the test's own options
        // follow them.
        args = QStringList{QStringLiteral("--program-dir"), s_inst->programDir(), QStringLiteral("--out"), pasta}
               + args;
        // The harness writes its report and its errors to text streams; these strings collect both
        // so the test can read them.
        QString texto, erros;
        QTextStream o(&texto), e(&erros);
        // The callback gets the frame before the run. The test writers go in first and prepara
        // runs after them, so the layouts a test installs in prepara replace the do-nothing
        // writers.
        rc = RunGenerationHarness(args, o, e, [&prepara](TFrmGerar &f) {
            SoEscritoresDeTeste(f);
            // An empty std::function would throw std::bad_function_call if called, so the default
            // argument is checked first.
            if (prepara)
                prepara(f);
        });
        // QTextStream buffers its writes; without the flush the strings could still be missing the
        // last lines when they are read.
        o.flush();
        e.flush();
        // Any text on the error stream fails the test, but the report lines are still returned so
        // the test's own checks run too.
        EXPECT_TRUE(erros.isEmpty()) << erros.toStdString();
        // SkipEmptyParts keeps the trailing newline from adding an empty last element to the list.
        return texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static Installation *s_inst;
    // A fresh temporary folder per test, removed with the fixture, so files written by one test
    // never show in another.
    QTemporaryDir out;
    QString pasta;
};
Installation *Janela::s_inst = nullptr;

TEST_F(Janela, HarnessReportsBoxesRowsAndErrors)
{
    // Rows for two entities. The update then names codes 100 and 101 with an ERRO prefix, and the
    // run for entity 2 reports both of its two rows with errors.
    s_inst->exec(InsereLinhasTeste(1, 3));
    s_inst->exec(InsereLinhasTeste(2, 2, 100));
    // The || operator joins strings in SQL, giving names such as 'ERRO 100'.
    s_inst->exec(QStringLiteral("UPDATE TESTE_REM SET NOME = 'ERRO ' || CODIGO WHERE CODIGO IN (100, 101)"));
    int rc = -1;
    // Only the exec and jur groups are ticked, so OBRA is replaced below but never run and
    // produces no file line.
    const QStringList linhas =
        harness({QStringLiteral("--entity"), QStringLiteral("2"), QStringLiteral("--month"), QStringLiteral("03"),
                 QStringLiteral("--groups"), QStringLiteral("exec,jur")},
                rc, [](TFrmGerar &f) {
                    SubstituiLayout(f.Gerador(), QStringLiteral("EMPENHO"), LayoutTeste{});
                    LayoutTeste contrato;
                    contrato.nome = QStringLiteral("CONTRATO");
                    SubstituiLayout(f.Gerador(), QStringLiteral("CONTRATO"), contrato);
                    LayoutTeste obra;
                    obra.nome = QStringLiteral("OBRA");
                    SubstituiLayout(f.Gerador(), QStringLiteral("OBRA"), obra);  // group not ticked
                });
    // Files with bad rows still end the run normally, so the exit code is 0.
    EXPECT_EQ(rc, 0);
    // The box line comes first, then one line per file, then the error total: 2 from empenho plus
    // 2 from contrato gives 4.
    EXPECT_EQ(linhas, (QStringList{
                          QStringLiteral("box: ERRO | Existem Arquivos Gerados com Erro!"),
                          QStringLiteral("file: empenho.rem | 2 | 0 Kb | 2 REGISTROS COM ERROS! | 0"),
                          QStringLiteral("file: contrato.rem | 2 | 0 Kb | 2 REGISTROS COM ERROS! | 0"),
                          QStringLiteral("errors: 4"),
                      }));
}

TEST_F(Janela, HarnessCancelsAfterLinesAndUnticksLayouts)
{
    // A thousand rows for entity 1. The update marks codes above 700 as errors, which the expected
    // report counts as 300.
    s_inst->exec(InsereLinhasTeste(1, 1000));
    s_inst->exec(QStringLiteral("UPDATE TESTE_REM SET NOME = 'ERRO ' || CODIGO WHERE CODIGO > 700"));
    int rc = -1;
    // The line budget of 1250 is spent as 1000 lines for empenho, nothing for the unticked
    // liquidacao and 250 lines for anulacaoliquidacao, where the cut falls. notafiscal never
    // starts.
    const QStringList linhas = harness(
        {QStringLiteral("--entity"), QStringLiteral("1"), QStringLiteral("--month"), QStringLiteral("1"),
         QStringLiteral("--uncheck"), QStringLiteral("liquidacao"), QStringLiteral("--cancel-after-lines"),
         QStringLiteral("1250")},
        rc, [](TFrmGerar &f) {
            LayoutTeste liq;
            liq.nome = QStringLiteral("LIQUIDACAO");
            SubstituiLayout(f.Gerador(), QStringLiteral("LIQUIDACAO"), liq);
            SubstituiLayout(f.Gerador(), QStringLiteral("EMPENHO"), LayoutTeste{});
            LayoutTeste anula;
            anula.nome = QStringLiteral("ANULACAOLIQUIDACAO");
            SubstituiLayout(f.Gerador(), QStringLiteral("ANULACAOLIQUIDACAO"), anula);
            LayoutTeste nota;
            nota.nome = QStringLiteral("NOTAFISCAL");
            SubstituiLayout(f.Gerador(), QStringLiteral("NOTAFISCAL"), nota);
        });
    EXPECT_EQ(rc, 0);
    // empenho: 1000 lines with 300 errors; liquidacao unticked; anulacaoliquidacao cut at 250 lines.
    EXPECT_EQ(linhas, (QStringList{
                          QStringLiteral("box: LUMEQ2017 | Progresso Cancelado"),
                          QStringLiteral("file: empenho.rem | 1000 | 39 Kb | 300 REGISTROS COM ERROS! | 0"),
                          QStringLiteral("file: anulacaoliquidacao.rem | 250 | 10 Kb |  | 4"),
                          QStringLiteral("errors: 300"),
                      }));
    // 250 lines of 40 bytes each make 10000 bytes, so the cut file keeps exactly the lines written
    // before the cancel.
    EXPECT_EQ(QFileInfo(pasta + QStringLiteral("anulacaoliquidacao.rem")).size(), 250 * 40);
    // liquidacao was unticked, and notafiscal comes after the cut, so neither file may exist.
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("liquidacao.rem")));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("notafiscal.rem")));
    // The cancelled run's log on disk holds the 300 entries the window listed.
    db::DataSet log;
    // The run's error log is read back from the program folder, not from the output folder.
    db::LoadFromFile(log, s_inst->programDir() + QStringLiteral("LOG_ERROS.XML"));
    // All 300 entries come from empenho's error rows; the 250 lines written to anulacaoliquidacao
    // logged none.
    EXPECT_EQ(log.RecordCount(), 300);
}

TEST_F(Janela, HarnessExitsOneWhenAnExceptionEndsTheRun)
{
    s_inst->exec(InsereLinhasTeste(1, 2));
    int rc = -1;
    const QStringList linhas =
        harness({QStringLiteral("--entity"), QStringLiteral("1"), QStringLiteral("--month"), QStringLiteral("1")}, rc,
                [](TFrmGerar &f) {
                    SubstituiLayout(f.Gerador(), QStringLiteral("EMPENHO"), LayoutTeste{});
                    LayoutTeste quebrado;
                    quebrado.nome = QStringLiteral("ESTORNOEMPENHO");
                    // The query names a column NAO_EXISTE, so opening this layout fails in the
                    // middle of the run.
                    quebrado.sql = QStringLiteral("SELECT EMPRESA, CODIGO, NOME, NAO_EXISTE FROM TESTE_REM");
                    SubstituiLayout(f.Gerador(), QStringLiteral("ESTORNOEMPENHO"), quebrado);
                });
    // A run ended by an exception exits with 1, unlike a run that only found bad rows.
    EXPECT_EQ(rc, 1);
    // Asserted rather than expected so the indexing below cannot go out of range; the whole report
    // is printed if the count differs.
    ASSERT_EQ(linhas.size(), 4) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("box: "))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("NAO_EXISTE"))) << linhas[0].toStdString();
    // empenho ran before the failure and keeps its two lines; the failed layout's line has empty
    // count, size and status fields.
    EXPECT_EQ(linhas[1], QStringLiteral("file: empenho.rem | 2 | 0 Kb |  | 1"));
    EXPECT_EQ(linhas[2], QStringLiteral("file: estornoempenho.rem |  |  |  | 3"));
    EXPECT_EQ(linhas[3], QStringLiteral("errors: 0"));
}

TEST_F(Janela, HarnessProgramRunsAsAProcess)
{
    // Starts the harness program as a separate process with the fixed entity and month plus the
    // extra options. It waits up to 120 seconds, keeps the standard output, and returns the exit
    // code.
    const auto executa = [&](const QStringList &extra, QString &saida) {
        QProcess p;
        // The macro is a string literal, defined outside this file, that names the harness
        // program.
        p.setProgram(QStringLiteral(LUMEQ_GENERATION_HARNESS));
        p.setArguments(QStringList{QStringLiteral("--program-dir"), s_inst->programDir(), QStringLiteral("--entity"),
                                   QStringLiteral("2"), QStringLiteral("--month"), QStringLiteral("03")}
                       + extra);
        p.start();
        EXPECT_TRUE(p.waitForFinished(120000));
        saida = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode();
    };
    // The update must run before the connection closes, while this process still holds the
    // database.
    s_inst->exec(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL"));
    // The embedded engine lets one process at a time open the database.
    s_inst->connection().Close();
    QString saida;
    // The folder falta is never created, so the run stops at the folder check with only a box
    // line, and the exit code is still 0.
    EXPECT_EQ(executa({QStringLiteral("--out"), out.filePath(QStringLiteral("falta"))}, saida), 0);
    EXPECT_EQ(saida, QStringLiteral("box: Atenção | Local onde o Arquivo será gerado Inexistente!\n"
                                    "errors: 0\n"));
    // The obras group runs with its real writers on empty tables, so each of its three files
    // reports 0 lines.
    EXPECT_EQ(executa({QStringLiteral("--out"), out.path(), QStringLiteral("--groups"), QStringLiteral("obras")}, saida),
              0);
    // The doubled backslash makes the expected text a backslash followed by r, so the harness
    // prints the carriage return of the box text as two characters.
    EXPECT_EQ(saida, QStringLiteral("box: OK | Arquivos Gerados com Sucesso!\\rContabilidade travada até o dia "
                                    "31/01/2017!!!\n"
                                    "file: obra.rem | 0 | 0 Kb |  | 2\n"
                                    "file: obramedicao.rem | 0 | 0 Kb |  | 2\n"
                                    "file: obralocalizacao.rem | 0 | 0 Kb |  | 2\n"
                                    "errors: 0\n"));
    // An unknown option makes the harness exit with 2; its output is not checked.
    EXPECT_EQ(executa({QStringLiteral("--out"), out.path(), QStringLiteral("--bogus"), QStringLiteral("1")}, saida), 2);
}

TEST_F(Janela, TheWindowShowsTheRunAndItsLog)
{
    s_inst->exec(InsereLinhasTeste(1, 4));
    s_inst->exec(QStringLiteral("UPDATE TESTE_REM SET NOME = 'ERRO ' || CODIGO WHERE CODIGO IN (1, 3)"));
    std::vector<MessageRequest> caixas;
    // Every box request is recorded and answered with its default button, so no dialog blocks the
    // test. The previous handler is kept so it can be restored at the end.
    const MessageHandler anterior = SetMessageHandler([&](const MessageRequest &r) {
        caixas.push_back(r);
        return r.defaultButton;
    });
    auto dm = s_inst->createDataModule();
    TDMImg imagens;  // made at start-up, before any generator window
    // DMImg points at a local object, so it is reset to null before that object goes out of scope.
    DMImg = &imagens;
    {
        // The area and the window live in this inner block, so they are destroyed before the
        // handler is restored and the globals are cleared.
        QMdiArea area;
        area.resize(1200, 800);
        area.show();
        // The QPointer turns null when the window deletes itself, which the Esc check at the end
        // relies on.
        QPointer<TFrmGerar> f = TFrmGerar::Abrir(&area);
        QCoreApplication::processEvents();
        ASSERT_TRUE(f);
        // Opening the window also points the global FrmGerar at it.
        EXPECT_EQ(FrmGerar, f.data());
        // The three buttons carry their pictures from the image module's lists.
        struct Figura {
            QPushButton *botao;
            const TImageList &lista;
            Glyph figura;
            int tamanho;
        };
        // BtnAbre takes its picture from the 16x16 list at 16 pixels. The other two take theirs
        // from the 26x26 lists but must show them at 24.
        for (const Figura &b : {Figura{f->BtnAbre, imagens.Img16x16, Glyph::Pasta, 16},
                                Figura{f->BtnOk, imagens.ImgGeral26x26, Glyph::Gerar, 24},
                                Figura{f->BtnCancel, imagens.ImgCadastro26x26, Glyph::Cancelar, 24}}) {
            SCOPED_TRACE(b.botao->objectName().toStdString());
            ASSERT_FALSE(b.botao->icon().isNull());
            EXPECT_EQ(b.botao->iconSize(), QSize(b.tamanho, b.tamanho));
            // Asking for 64x64 returns the largest size the icon holds up to 64, so getting
            // tamanho back shows that no larger pixmap is stored.
            EXPECT_EQ(b.botao->icon().actualSize(QSize(64, 64)), QSize(b.tamanho, b.tamanho));
            EXPECT_EQ(b.botao->icon().pixmap(b.tamanho).toImage(),
                      b.lista.Pixmap(TDMImg::Index(b.figura)).toImage());
        }
        for (const char *nome : {"PageGeral", "TabGeracao", "TabErros", "TabEscolha", "TabSQL", "PnSelecao", "Cbent",
                                 "CbMes", "EdPasta", "BtnAbre", "CkOrcam", "CkContab", "CkExecucao", "CkJurid",
                                 "CkObras", "CheckVazio", "CkPastas", "LstArqs", "LabContaErros", "LabErroIgnorado",
                                 "CheckREM", "CheckBoxREM", "Memo1", "BtnOk", "BtnCancel", "DBGrid1", "Memo3",
                                 "ComboFiltroErro", "ComboXML", "RzBitBtn1"})
            EXPECT_NE(f->findChild<QWidget *>(QString::fromLatin1(nome)), nullptr) << nome;
        EXPECT_EQ(f->Cbent->count(), 2);
        EXPECT_EQ(f->Cbent->itemText(1), QStringLiteral("002 - CÂMARA"));
        // Entity names show in capitals whatever case the database holds.
        f->Gerador().Cbent << QStringLiteral("003 - Câmara mirim");
        f->SelecaoAlterada();
        EXPECT_EQ(f->Cbent->itemText(2), QStringLiteral("003 - CÂMARA MIRIM"));
        f->Gerador().Cbent.removeLast();
        f->SelecaoAlterada();
        EXPECT_EQ(f->Cbent->count(), 2);
        // After the extra entry is removed, the combo shrinks back to two and its selection
        // returns to the first item.
        EXPECT_EQ(f->Cbent->currentIndex(), 0);
        EXPECT_EQ(f->CbMes->count(), 12);
        // Tab 1 is the log tab and tab 3 is hidden as well; neither shows before any run.
        EXPECT_FALSE(f->PageGeral->isTabVisible(1));
        EXPECT_FALSE(f->PageGeral->isTabVisible(3));
        EXPECT_EQ(f->CheckREM->count(), 45);
        // The vetoed layout is listed but its item is not enabled, so it cannot be ticked.
        EXPECT_FALSE(f->CheckREM->findItems(QStringLiteral("CONVENIOEMPENHO (Vetado)"), Qt::MatchExactly)[0]->flags()
                     & Qt::ItemIsEnabled);

        // Group boxes rebuild the choice list; "Marcar/Desmarcar Todos." unticks every item.
        f->CkJurid->setChecked(false);
        // Unticking the jurídico group drops the list from 45 to 25 items, so that group held 20
        // layouts.
        EXPECT_EQ(f->CheckREM->count(), 25);
        f->CkJurid->setChecked(true);
        // The all/none box sets the check state of every item; the first item stands in for all of
        // them.
        f->CheckBoxREM->setChecked(false);
        EXPECT_EQ(f->CheckREM->item(0)->checkState(), Qt::Unchecked);
        f->CheckBoxREM->setChecked(true);
        EXPECT_EQ(f->CheckREM->item(0)->checkState(), Qt::Checked);

        // "Imprimir" with an empty log.
        f->RzBitBtn1->click();
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].text, QStringLiteral("Não há registros para Imprimir!!!"));
        // Cleared so the run below is checked against its own boxes only.
        caixas.clear();

        SoEscritoresDeTeste(*f);
        SubstituiLayout(f->Gerador(), QStringLiteral("EMPENHO"), LayoutTeste{});
        LayoutTeste vazio;
        vazio.nome = QStringLiteral("LIQUIDACAO");
        // The appended condition is never true, so LIQUIDACAO runs and finds no rows.
        vazio.sql += QStringLiteral("WHERE CODIGO < 0");
        SubstituiLayout(f->Gerador(), QStringLiteral("LIQUIDACAO"), vazio);
        // An existing folder gets the run past the folder check that stops the run at 212.
        f->EdPasta->setText(out.path());
        // The checks that follow run right after click, so the whole run, boxes included, happens
        // inside this call.
        f->BtnOk->click();
        ASSERT_EQ(caixas.size(), 1u);
        // The ERRO caption is chosen because empenho had rows with errors, even though the run
        // finished normally.
        EXPECT_EQ(caixas[0].caption, QStringLiteral("ERRO"));
        EXPECT_FALSE(f->ExecucaoFalhou());

        ASSERT_EQ(f->LstArqs->topLevelItemCount(), 2);
        QTreeWidgetItem *empenho = f->LstArqs->topLevelItem(0);
        EXPECT_EQ(empenho->text(1), QStringLiteral("Concluído!"));
        // Column 3 holds the line count (four rows) and column 6 the status text.
        EXPECT_EQ(empenho->text(3), QStringLiteral("4"));
        EXPECT_EQ(empenho->text(6), QStringLiteral("2 REGISTROS COM ERROS!"));
        // A file with bad rows gets this pink background.
        EXPECT_EQ(empenho->background(0).color(), QColor(255, 230, 230));
        // The bar reached its total and left the row when the file closed.
        EXPECT_EQ(f->Gerador().LstArqs[0].barraPosicao, f->Gerador().LstArqs[0].barraTotal);
        EXPECT_EQ(f->LstArqs->itemWidget(empenho, 2), nullptr);
        QTreeWidgetItem *liq = f->LstArqs->topLevelItem(1);
        EXPECT_EQ(liq->data(0, Qt::UserRole).toInt(), 2);
        // The empty file's row keeps the default background.
        EXPECT_EQ(liq->background(0).style(), Qt::NoBrush);
        // Codes 1 and 3 were named ERRO, so the counter reads two.
        EXPECT_EQ(f->LabContaErros->text(), QStringLiteral("2 Erros Encontrados."));
        EXPECT_EQ(f->ComboXML->count(), 2);
        EXPECT_TRUE(f->PnSelecao->isEnabled());

        // The log tab: shown and current, sortable, the detail memo follows the cell.
        EXPECT_TRUE(f->PageGeral->isTabVisible(1));
        EXPECT_EQ(f->PageGeral->currentWidget(), f->TabErros);
        QAbstractItemModel *m = f->DBGrid1->model();
        ASSERT_EQ(m->rowCount(), 2);
        EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("N.º da Linha"));
        EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("1"));
        f->DBGrid1->horizontalHeader()->sectionClicked(4);
        EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("1"));
        f->DBGrid1->horizontalHeader()->sectionClicked(4);
        EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("3"));
        // Emitting clicked for row 0, column 3 makes the memo show that cell's full text.
        f->DBGrid1->clicked(m->index(0, 3));
        EXPECT_EQ(f->Memo3->toPlainText(), QStringLiteral("MÓDULO TESTE - CADASTRO ERRO 3"));

        // A new run: the memo shows the new log's current cell, nothing when
        // the run logged nothing.
        caixas.clear();
        LayoutTeste semErros;
        // Codes 2 and 4 were not named ERRO, so this run logs nothing and ends with the OK
        // caption.
        semErros.sql += QStringLiteral("WHERE CODIGO IN (2, 4)");
        SubstituiLayout(f->Gerador(), QStringLiteral("EMPENHO"), semErros);
        f->BtnOk->click();
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].caption, QStringLiteral("OK"));
        EXPECT_EQ(m->rowCount(), 0);
        // A run with an empty log also clears the memo left over from the previous cell.
        EXPECT_EQ(f->Memo3->toPlainText(), QString());
        // On an empty model this index is invalid, and the memo stays empty.
        f->DBGrid1->clicked(m->index(0, 3));  // no cell there
        EXPECT_EQ(f->Memo3->toPlainText(), QString());
        // Back to all four rows, the log fills again. The grid's current cell becomes row 0,
        // column 1, and the memo follows it.
        SubstituiLayout(f->Gerador(), QStringLiteral("EMPENHO"), LayoutTeste{});
        f->BtnOk->click();
        ASSERT_EQ(m->rowCount(), 2);
        EXPECT_EQ(f->DBGrid1->currentIndex(), m->index(0, 1));
        EXPECT_EQ(f->Memo3->toPlainText(), QStringLiteral("EMPENHO.REM"));

        // Esc while idle closes the window, which frees itself.
        QTest::keyClick(f->BtnCancel, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // processEvents alone does not run deleteLater at this level, so deferred deletes are sent
        // explicitly before the QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull());
    }
    // Restores the global state in reverse of setup, before imagens and dm leave scope.
    SetMessageHandler(anterior);
    DMImg = nullptr;
    DM = nullptr;
}

// Esc on an open drop-down list only closes that list: the window stays, with
// its choices. With no list open, Esc presses cancel wherever the focus is,
// which closes the idle window.
TEST_F(Janela, EscapeOnAnOpenListClosesOnlyTheList)
{
    // Records every box request; the list must still be empty after the Esc presses on the lists.
    testsupport::MessageRecorder caixas;
    auto dm = s_inst->createDataModule();
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    area.activateWindow();
    // The area must be the active window, or the popups and key focus used below would not behave
    // as they do on screen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // Opens a window with the log tab shown, so the log tab's two combos can be reached as they
    // are after a run.
    const auto abre = [&area] {
        TFrmGerar *f = TFrmGerar::Abrir(&area);
        f->Gerador().TabErrosVisivel = true;  // the log tab, as a run leaves it
        f->AbasAlteradas();
        return QPointer<TFrmGerar>(f);
    };
    // Runs pending events and then the deferred deletes, which processEvents leaves alone.
    const auto processa = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    QPointer<TFrmGerar> f = abre();
    ASSERT_TRUE(f);
    // Gives ComboXML an item so its list has something to open.
    f->ComboXML->addItem(QStringLiteral("EMPENHO.REM"));
    struct Lista {
        QComboBox *combo;
        QWidget *aba;
    };
    // Each combo is paired with the tab that holds it; that tab is made current so the combo is
    // visible and can take focus.
    for (const Lista &l : {Lista{f->CbMes, f->TabGeracao}, Lista{f->Cbent, f->TabGeracao},
                           Lista{f->ComboFiltroErro, f->TabErros}, Lista{f->ComboXML, f->TabErros}}) {
        SCOPED_TRACE(l.combo->objectName().toStdString());
        f->PageGeral->setCurrentWidget(l.aba);
        l.combo->setFocus();
        // The index is kept so the test can show that Esc changed no choice.
        const int indice = l.combo->currentIndex();
        l.combo->showPopup();
        QCoreApplication::processEvents();
        QWidget *lista = QApplication::activePopupWidget();
        ASSERT_NE(lista, nullptr);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Focus must be inside the open list, so the Esc below reaches the list and not the
        // window.
        ASSERT_TRUE(lista->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        processa();
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(l.combo->view()->isVisible());
        EXPECT_EQ(l.combo->currentIndex(), indice);
    }
    EXPECT_TRUE(caixas.seen.empty());
    // The window from the list checks is closed and deleted before each loop below opens its own.
    f->close();
    processa();

    struct Foco {
        const char *controle;
        const char *aba;
    };
    // Controls on each of the three tabs: with no list open, Esc on any of them must close the
    // window.
    for (const Foco &foco : {Foco{"CbMes", "TabGeracao"}, Foco{"EdPasta", "TabGeracao"}, Foco{"LstArqs", "TabGeracao"},
                             Foco{"DBGrid1", "TabErros"}, Foco{"Memo3", "TabErros"}, Foco{"CheckREM", "TabEscolha"}}) {
        SCOPED_TRACE(foco.controle);
        f = abre();
        ASSERT_TRUE(f);
        QWidget *w = f->findChild<QWidget *>(QString::fromLatin1(foco.controle));
        f->PageGeral->setCurrentWidget(f->findChild<QWidget *>(QString::fromLatin1(foco.aba)));
        w->setFocus();
        // Confirms the focus landed, so a failure below cannot come from the key going to another
        // widget.
        ASSERT_EQ(QApplication::focusWidget(), w);
        QTest::keyClick(w, Qt::Key_Escape);
        processa();
        EXPECT_TRUE(f.isNull());
    }
    DM = nullptr;
}

// What a user sees of the window once a run ended, at 1366x768: every row
// shows its type (no progress bar left over it), a file with errors is
// painted pink, every log title reads white on the gradient whatever column
// is current or sorted, and no name is cut.
TEST_F(Janela, AfterARunEveryRowAndTitleReadsWhole)
{
    // The program's own look: style and application style sheet.
    InstalaAparencia(*qApp);
    s_inst->exec(InsereLinhasTeste(1, 4));
    s_inst->exec(QStringLiteral("UPDATE TESTE_REM SET NOME = 'ERRO ' || CODIGO WHERE CODIGO IN (1, 3)"));
    testsupport::MessageRecorder caixas;
    auto dm = s_inst->createDataModule();
    {
        QMdiArea area;
        // The size of a 1366-pixel-wide screen, with height left for the main window's bars.
        area.resize(1366, 700);
        area.show();
        QPointer<TFrmGerar> f = TFrmGerar::Abrir(&area);
        ASSERT_TRUE(f);
        // A short wait lets the window finish laying out before sizes are read.
        QTest::qWait(20);

        // The choice list: four columns sharing the box's width, filled
        // column by column, every name whole in its column.
        f->PageGeral->setCurrentWidget(f->TabEscolha);
        QTest::qWait(20);
        ASSERT_EQ(f->CheckREM->count(), 45);
        std::set<int> colunas;
        // Integer division by four; every column starts at a multiple of this width.
        const int largura = f->CheckREM->viewport()->width() / 4;
        const int indicador = f->CheckREM->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, f->CheckREM);
        for (int i = 0; i < f->CheckREM->count(); ++i) {
            QListWidgetItem *item = f->CheckREM->item(i);
            const QRect r = f->CheckREM->visualItemRect(item);
            SCOPED_TRACE(item->text().toStdString());
            colunas.insert(r.x());
            EXPECT_TRUE(f->CheckREM->viewport()->rect().contains(r));
            // The text, the check indicator and a 12-pixel margin must fit in one column.
            EXPECT_LE(f->CheckREM->fontMetrics().horizontalAdvance(item->text()) + indicador + 12, largura);
        }
        EXPECT_EQ(colunas, (std::set<int>{0, largura, 2 * largura, 3 * largura}));
        // 45 items over four columns fill top to bottom, 12 per column with 9 in the last, so item
        // 11 ends the first column and item 12 starts the second.
        EXPECT_EQ(f->CheckREM->visualItemRect(f->CheckREM->item(11)).x(), 0);  // 12 rows in the first column
        EXPECT_EQ(f->CheckREM->visualItemRect(f->CheckREM->item(12)).x(), largura);
        f->PageGeral->setCurrentWidget(f->TabGeracao);

        SoEscritoresDeTeste(*f);
        SubstituiLayout(f->Gerador(), QStringLiteral("EMPENHO"), LayoutTeste{});
        // Both layouts write only rows without errors. The long name also sets the width that the
        // log's file column must reach below.
        for (const char *nome : {"LIQUIDACAO", "TRANSFERENCIAVOLUNTARIAEMPENHO"}) {
            LayoutTeste l;
            l.nome = QString::fromLatin1(nome);
            l.sql += QStringLiteral("WHERE CODIGO IN (2, 4)");  // rows without errors
            SubstituiLayout(f->Gerador(), l.nome, l);
        }
        f->EdPasta->setText(out.path());
        f->BtnOk->click();
        // Asserted so the screen grabs below do not run after a failed run.
        ASSERT_FALSE(f->ExecucaoFalhou());
        f->PageGeral->setCurrentWidget(f->TabGeracao);
        // The list lays itself out again, as it does on the screen.
        QTest::qWait(50);
        // Forces the relayout the screen would do, so the grab shows the final rows and not the
        // ones drawn while the run was going on.
        f->LstArqs->doItemsLayout();
        QCoreApplication::processEvents();

        ASSERT_EQ(f->LstArqs->topLevelItemCount(), 3);
        const QImage lista = f->LstArqs->viewport()->grab().toImage();
        // A point 4 pixels inside the right edge of column 6, which lies in the status cell of any
        // row.
        const int xStatus = f->LstArqs->header()->sectionViewportPosition(6) + f->LstArqs->header()->sectionSize(6) - 4;
        for (int i = 0; i < 3; ++i) {
            QTreeWidgetItem *item = f->LstArqs->topLevelItem(i);
            SCOPED_TRACE(item->text(0).toStdString());
            if (QWidget *pb = f->LstArqs->itemWidget(item, 2))
                EXPECT_FALSE(pb->isVisible());
            EXPECT_FALSE(item->text(2).isEmpty());
            // The file name plus 36 pixels of room must fit in column 0.
            EXPECT_LE(f->LstArqs->fontMetrics().horizontalAdvance(item->text(0)) + 16 + 20, f->LstArqs->columnWidth(0));
            EXPECT_LE(f->LstArqs->fontMetrics().horizontalAdvance(item->text(2)) + 8, f->LstArqs->columnWidth(2));
        }
        for (QProgressBar *pb : f->LstArqs->findChildren<QProgressBar *>())
            EXPECT_FALSE(pb->isVisible());
        // Row 0 (empenho.rem, two errors) is pink on the screen; row 1 (no
        // error) is not.
        const QRect linha0 = f->LstArqs->visualItemRect(f->LstArqs->topLevelItem(0));
        const QRect linha1 = f->LstArqs->visualItemRect(f->LstArqs->topLevelItem(1));
        EXPECT_EQ(f->LstArqs->topLevelItem(0)->text(6), QStringLiteral("2 REGISTROS COM ERROS!"));
        EXPECT_EQ(f->LstArqs->topLevelItem(1)->text(6), QString());
        // The colour is read from the grabbed pixels at the middle of each row, not from the
        // item's brush.
        EXPECT_EQ(QColor(lista.pixel(xStatus, linha0.center().y())), QColor(255, 230, 230));
        EXPECT_NE(QColor(lista.pixel(xStatus, linha1.center().y())), QColor(255, 230, 230));

        // The log grid: its file column shows the longest layout file name,
        // and each title stays on the dark gradient, the current column's and
        // the sorted one's included.
        f->PageGeral->setCurrentWidget(f->TabErros);
        QTest::qWait(20);
        EXPECT_GE(f->DBGrid1->columnWidth(1),
                  QFontMetrics(TLogModel::FonteCelula()).horizontalAdvance(QStringLiteral("TRANSFERENCIAVOLUNTARIAEMPENHO.REM")));
        QHeaderView *titulos = f->DBGrid1->horizontalHeader();
        // Also where the user narrowed a column below its title's width.
        f->DBGrid1->setColumnWidth(4, 40);
        for (int coluna : {1, 4}) {
            SCOPED_TRACE(coluna);
            f->DBGrid1->setFocus();
            // Makes the column current and then sorts on it, so one pass covers both the current
            // and the sorted title.
            f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(0, coluna));
            titulos->sectionClicked(coluna);
            QCoreApplication::processEvents();
            const QImage img = titulos->grab().toImage();
            for (int secao = 1; secao < 8; ++secao) {
                // Samples 3 pixels into each title and skips titles scrolled out of the grab.
                const int x = titulos->sectionViewportPosition(secao) + 3;
                if (x < 0 || x >= img.width())
                    continue;
                // A lightness under 128 shows a dark background behind the title text.
                EXPECT_LT(QColor(img.pixel(x, img.height() / 2)).lightness(), 128) << "title " << secao;
            }
        }
    }
    DM = nullptr;
}

// The screen the program is made for: the main window's client area at
// design (982 x 663), maximised on a 1024x768 screen, and on 1366x768. Every
// legend text, the error counter with a count of five digits and every name
// of the choice list show whole; on the wide screen the legend keeps one line
// and the choice list its four columns.
TEST_F(Janela, AtTheDesignScreenEveryLegendTextAndNameShowsWhole)
{
    InstalaAparencia(*qApp);
    testsupport::MessageRecorder caixas;
    auto dm = s_inst->createDataModule();
    struct Tela {
        QSize cliente;
        bool larga;
    };
    // The design client size, then 1024 and 1366 wide; only the widest must keep the legend on one
    // line and the four exact columns.
    for (const Tela &t : {Tela{{982, 663}, false}, Tela{{1024, 740}, false}, Tela{{1366, 740}, true}}) {
        SCOPED_TRACE(t.cliente.width());
        TFrmPrincipal principal;
        // The global points at a local window and is reset to null before each loop pass ends.
        FrmPrincipal = &principal;
        principal.resize(t.cliente);
        principal.show();
        QPointer<TFrmGerar> f = TFrmGerar::Abrir(principal.MdiArea);
        ASSERT_TRUE(f);
        // A five-digit count is set in the generator; RotulosAlterados copies it into the label
        // before its width is checked.
        f->Gerador().LabContaErros = QStringLiteral("99999 Erros Encontrados.");
        f->RotulosAlterados();
        QTest::qWait(20);
        QCoreApplication::processEvents();

        // What shows of the window: the main window's MDI area.
        QWidget *area = principal.MdiArea->viewport();
        const auto naTela = [area](QWidget *w) {
            // A widget is on screen when its rectangle, mapped into the MDI viewport, lies wholly
            // inside that viewport.
            return area->rect().contains(QRect(w->mapTo(area, QPoint()), w->size()));
        };

        // The legend and the counter, whole and on the screen.
        std::set<int> linhas;
        std::vector<QLabel *> textos{f->LabContaErros};
        for (const char *texto : {"Sendo Preenchido", "Gerado com Sucesso", "Criado com Erros", "Com Advertências",
                                  "Sem Registros"}) {
            QLabel *rotulo = nullptr;
            // The legend labels have no names used here, so each is found by its exact text; the
            // last match wins.
            for (QLabel *l : f->TabGeracao->findChildren<QLabel *>())
                if (l->text() == QString::fromUtf8(texto))
                    rotulo = l;
            ASSERT_NE(rotulo, nullptr) << texto;
            textos.push_back(rotulo);
            linhas.insert(rotulo->mapTo(f->TabGeracao, QPoint()).y());
        }
        for (QLabel *l : textos) {
            SCOPED_TRACE(l->text().toStdString());
            EXPECT_TRUE(l->isVisible());
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width());
            EXPECT_TRUE(naTela(l));
            // Each legend label must also stay clear of the error counter.
            if (l != f->LabContaErros)
                EXPECT_FALSE(QRect(l->mapTo(area, QPoint()), l->size())
                                 .intersects(QRect(f->LabContaErros->mapTo(area, QPoint()), f->LabContaErros->size())));
        }
        if (t.larga)
            EXPECT_EQ(linhas.size(), 1u);
        // The bottom bar stays on the screen.
        EXPECT_TRUE(naTela(f->BtnOk));
        EXPECT_TRUE(naTela(f->BtnCancel));

        // The choice list: every name whole in its column, every column in the box.
        f->PageGeral->setCurrentWidget(f->TabEscolha);
        QTest::qWait(20);
        ASSERT_EQ(f->CheckREM->count(), 45);
        const int indicador = f->CheckREM->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, f->CheckREM);
        std::set<int> colunas;
        for (int i = 0; i < f->CheckREM->count(); ++i) {
            QListWidgetItem *item = f->CheckREM->item(i);
            SCOPED_TRACE(item->text().toStdString());
            const QRect r = f->CheckREM->visualItemRect(item);
            colunas.insert(r.x());
            EXPECT_TRUE(f->CheckREM->viewport()->rect().contains(r));
            // Here the fit is measured against the item's own rectangle, since at the narrow sizes
            // the columns need not be quarters.
            EXPECT_LE(f->CheckREM->fontMetrics().horizontalAdvance(item->text()) + indicador + 12, r.width());
        }
        // Never more than four columns at any size; exactly the quarter grid only on the wide
        // screen.
        EXPECT_LE(colunas.size(), 4u);
        const int quarto = f->CheckREM->viewport()->width() / 4;
        if (t.larga)
            EXPECT_EQ(colunas, (std::set<int>{0, quarto, 2 * quarto, 3 * quarto}));
        EXPECT_TRUE(naTela(f->CheckREM));
        EXPECT_TRUE(naTela(f->BtnCancel));
        FrmPrincipal = nullptr;
    }
    // Cleared before dm goes out of scope.
    DM = nullptr;
}

} // namespace
