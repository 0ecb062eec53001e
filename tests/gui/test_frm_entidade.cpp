// The entity window, offscreen, on a real installation: editing the default
// budget unit, saving in one transaction, refused updates, and what the grid
// lets through.
#include "frame/AppTermination.h"
#include "frame/BaseDados.h"
#include "frame/EdicaoGrade.h"
#include "frame/Localizacao.h"
#include "support/DialogoModal.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"
#include "ui/DBGrid.h"
#include "ui/FrmEntidade.h"
#include "ui/FrmPrincipal.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::Installation;
using testsupport::InstallationOptions;

namespace {

// One installation for the suite; every test starts from the two entities
// of its script.
class Entidades : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_inst = new Installation(); }
    static void TearDownTestSuite()
    {
        delete s_inst;
        s_inst = nullptr;
    }
    void SetUp() override
    {
        ClearTerminationRequest();
        inst = s_inst;
        inst->exec(QStringLiteral("DELETE FROM TABEMPRESA WHERE EMPRESA > 2"));
        inst->exec(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = IIF(EMPRESA = 1, '020100', '010100')"));
        dm = inst->createDataModule();
    }
    void TearDown() override
    {
        w.reset();
        dm.reset();
        DM = nullptr;
        SetProgramDir(QString());
        ClearTerminationRequest();
    }
    void abre()
    {
        w = std::make_unique<TFrmEntidade>();
        w->show();
    }
    // CODLO_TCE of each entity as the database holds it.
    std::map<int, QString> noBanco()
    {
        db::DataSet ds;
        inst->connection().Query(QStringLiteral("SELECT EMPRESA, CODLO_TCE FROM TABEMPRESA"), {}, ds);
        std::map<int, QString> m;
        for (ds.First(); !ds.Eof(); ds.Next())
            m[ds.FieldByName(QStringLiteral("EMPRESA")).AsInteger()] = ds.FieldByName(QStringLiteral("CODLO_TCE")).AsString();
        return m;
    }
    // CODLO_TCE of each entity as the grid shows it.
    std::map<int, QString> naGrade()
    {
        std::map<int, QString> m;
        TDataSetModel *mod = w->DBGrid1->Modelo();
        for (int r = 0; r < mod->rowCount(); ++r)
            m[mod->Texto(r, 0).toInt()] = mod->Texto(r, 2);
        return m;
    }
    // Types a value into a row's CODLO_TCE cell as a user does.
    void digita(int row, const QString &texto)
    {
        QLineEdit *editor = abreEditor(row);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, texto);
    }
    // Opens the editor of a row's CODLO_TCE cell, its text selected.
    QLineEdit *abreEditor(int row)
    {
        const QModelIndex i = w->DBGrid1->Modelo()->index(row, 2);
        w->DBGrid1->setCurrentIndex(i);
        w->DBGrid1->edit(i);
        auto *editor = qobject_cast<QLineEdit *>(w->DBGrid1->indexWidget(i));
        if (editor)
            editor->selectAll();
        return editor;
    }
    // Pastes a value into a row's CODLO_TCE cell: the way text the keyboard
    // cannot type gets there.
    void cola(int row, const QString &texto)
    {
        QLineEdit *editor = abreEditor(row);
        ASSERT_NE(editor, nullptr);
        QGuiApplication::clipboard()->setText(texto);
        editor->paste();
        ASSERT_EQ(editor->text(), texto);
    }
    QByteArray iniAtual()
    {
        QFile ini(inst->iniPath());
        EXPECT_TRUE(ini.open(QIODevice::ReadOnly));
        return ini.readAll();
    }
    void gravaIni(const QByteArray &texto)
    {
        QFile ini(inst->iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(texto);
    }
    int linha(int empresa)
    {
        TDataSetModel *mod = w->DBGrid1->Modelo();
        for (int r = 0; r < mod->rowCount(); ++r)
            if (mod->Texto(r, 0).toInt() == empresa)
                return r;
        return -1;
    }

    testsupport::MessageRecorder boxes;
    static Installation *s_inst;
    Installation *inst = nullptr;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFrmEntidade> w;
};

Installation *Entidades::s_inst = nullptr;

const std::map<int, QString> kNoScript{{1, QStringLiteral("020100")}, {2, QStringLiteral("010100")}};
const QString kPaginaDeCodigo =
    QStringLiteral(": a página de código do banco de dados, Windows-1252, não tem esse caractere.");
const QString kControle = QStringLiteral(
    ": tabulações, quebras de linha e outros caracteres de controle não podem fazer parte do código.");

} // namespace

TEST_F(Entidades, ShowsEveryEntityWithItsColumns)
{
    abre();
    TDataSetModel *mod = w->DBGrid1->Modelo();
    ASSERT_EQ(mod->rowCount(), 2);
    EXPECT_EQ(mod->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Empresa"));
    EXPECT_EQ(mod->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Descrição da Unidade"));
    EXPECT_EQ(mod->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Unid. Orç. Padrão"));
    EXPECT_EQ(mod->Texto(linha(2), 1), QStringLiteral("CÂMARA"));
    EXPECT_EQ(naGrade(), (std::map<int, QString>{{1, QStringLiteral("020100")}, {2, QStringLiteral("010100")}}));
    // Only the budget unit is editable.
    EXPECT_FALSE(mod->flags(mod->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(mod->flags(mod->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(mod->flags(mod->index(0, 2)) & Qt::ItemIsEditable);
    // Alternating rows, the highlight over both.
    EXPECT_EQ(w->DBGrid1->CorFundo(1, false), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(w->DBGrid1->CorFundo(2, false), QColor(0xF7, 0xF7, 0xEF));
    EXPECT_EQ(w->DBGrid1->CorFundo(2, true), QColor(0xF7, 0xDE, 0x9C));
    // Only the close button: nothing to minimise or maximise, a fixed size.
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->minimumSize(), QSize(531, 340));
    EXPECT_EQ(w->maximumSize(), QSize(531, 340));
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(Entidades, TwoEntitiesSavedTogetherWithOneMessage)
{
    abre();
    digita(linha(1), QStringLiteral("030100"));
    digita(linha(2), QString());  // cleared: the entity gets no default unit
    // The second editor is still open when OK is pressed.
    w->BtnOK->click();

    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(boxes.seen[0].icon, MsgIcon::Information);
    const std::map<int, QString> esperado{{1, QStringLiteral("030100")}, {2, QString()}};
    EXPECT_EQ(noBanco(), esperado);
    EXPECT_EQ(naGrade(), esperado);
    EXPECT_FALSE(DM->Conexao.InTransaction());
    EXPECT_FALSE(w->Entidade().HaAlteracoes());

    // Saved once: pressing OK again writes nothing and still reports.
    inst->exec(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = '090900' WHERE EMPRESA = 1"));
    w->BtnOK->click();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text, QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(noBanco().at(1), QStringLiteral("090900"));
}

// An update refused because another user changed the entity meanwhile rolls
// the whole save back, and nothing of it is lost: both changes stay pending
// and shown on the same current row, the untouched entity shows what the
// other user saved, and the next OK saves the changes over the database as
// it is now.
TEST_F(Entidades, RefusedUpdateKeepsEveryChangePending)
{
    inst->exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODLO_TCE) VALUES (3, 'FUNDO', '030300')"));
    abre();
    digita(linha(1), QStringLiteral("030100"));
    digita(linha(2), QStringLiteral("040100"));
    inst->exec(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = IIF(EMPRESA = 2, '050100', '060300') "
                              "WHERE EMPRESA IN (2, 3)"));
    w->BtnOK->click();

    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Ocorreram Problemas...\r") + kRegistroAlterado);
    EXPECT_EQ(w->Entidade().Erros, 1);
    EXPECT_EQ(noBanco(), (std::map<int, QString>{{1, QStringLiteral("020100")}, {2, QStringLiteral("050100")},
                                                 {3, QStringLiteral("060300")}}));
    const std::map<int, QString> pendentes{{1, QStringLiteral("030100")}, {2, QStringLiteral("040100")},
                                           {3, QStringLiteral("060300")}};
    EXPECT_EQ(naGrade(), pendentes);
    EXPECT_TRUE(w->Entidade().HaAlteracoes());
    EXPECT_FALSE(DM->Conexao.InTransaction());
    EXPECT_EQ(w->Entidade().cdsEntidade.FieldByName(QStringLiteral("EMPRESA")).AsInteger(), 2);
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), linha(2));

    w->BtnOK->click();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text, QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(noBanco(), pendentes);
    EXPECT_EQ(naGrade(), pendentes);
    EXPECT_FALSE(w->Entidade().HaAlteracoes());
}

// An entity removed by another user between the loading and the save: its
// update is refused, and after the rollback its change has no row to go
// back to. The user is told which entity lost it; the other change stays
// pending and goes with the next OK.
TEST_F(Entidades, EntityGoneLosesItsChangeAndTheUserIsTold)
{
    inst->exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODLO_TCE) VALUES (3, 'FUNDO', '030300')"));
    abre();
    digita(linha(1), QStringLiteral("030100"));
    digita(linha(3), QStringLiteral("070300"));
    inst->exec(QStringLiteral("DELETE FROM TABEMPRESA WHERE EMPRESA = 3"));
    w->BtnOK->click();

    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Ocorreram Problemas...\r") + kRegistroAlterado);
    EXPECT_EQ(boxes.seen[1].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.seen[1].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.seen[1].text,
              QStringLiteral("As empresas abaixo não aparecem mais na lista e a Unidade Orçamentária Padrão "
                             "informada para elas foi descartada, sem ser gravada:\r3"));
    EXPECT_EQ(noBanco(), kNoScript);
    EXPECT_EQ(naGrade(), (std::map<int, QString>{{1, QStringLiteral("030100")}, {2, QStringLiteral("010100")}}));

    w->BtnOK->click();
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[2].text, QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(noBanco(), (std::map<int, QString>{{1, QStringLiteral("030100")}, {2, QStringLiteral("010100")}}));
}

// A value the database cannot hold, pasted and saved with its editor still
// open, is refused with one message naming the character: nothing of the
// save is written, the cell shows what it held, the other entity's change
// stays pending and goes with the next save.
TEST_F(Entidades, ValueTheDatabaseCannotHoldIsRefused)
{
    const QString unidade = QStringLiteral("A Unidade Orçamentária Padrão não pode conter ");
    const struct {
        const char *nome;
        QString valor;
        QString mensagem;
    } casos[] = {
        {"greek", QStringLiteral("Ω"), unidade + QStringLiteral("o caractere \"Ω\" (U+03A9)") + kPaginaDeCodigo},
        {"emoji", QStringLiteral("A\U0001F600B"),
         unidade + QStringLiteral("o caractere \"\U0001F600\" (U+1F600)") + kPaginaDeCodigo},
        {"tab", QStringLiteral("A\tB"), unidade + QStringLiteral("uma tabulação (U+0009)") + kControle},
        {"CR LF", QStringLiteral("A\r\nB"), unidade + QStringLiteral("uma quebra de linha (U+000D)") + kControle},
        {"LF", QStringLiteral("A\nB"), unidade + QStringLiteral("uma quebra de linha (U+000A)") + kControle},
        {"below blank", QStringLiteral("A\x01"), unidade + QStringLiteral("um caractere de controle (U+0001)") + kControle},
        {"DEL", QStringLiteral("A\x7f"), unidade + QStringLiteral("um caractere de controle (U+007F)") + kControle},
        // A byte Windows-1252 leaves undefined, kept by its decoder.
        {"C1 control", QStringLiteral("A\u0081"), unidade + QStringLiteral("um caractere de controle (U+0081)") + kControle},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        boxes.seen.clear();
        inst->exec(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = IIF(EMPRESA = 1, '020100', '010100')"));
        abre();
        digita(linha(2), QStringLiteral("040100"));
        cola(linha(1), c.valor);
        w->BtnOK->click();

        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(boxes.seen[0].text, c.mensagem);
        EXPECT_EQ(noBanco(), kNoScript);
        EXPECT_EQ(naGrade(), (std::map<int, QString>{{1, QStringLiteral("020100")}, {2, QStringLiteral("040100")}}));
        EXPECT_FALSE(DM->Conexao.InTransaction());

        w->BtnOK->click();
        ASSERT_EQ(boxes.seen.size(), 2u);
        EXPECT_EQ(boxes.seen[1].text, QStringLiteral("Alteração Salva Com Sucesso!"));
        EXPECT_EQ(noBanco(), (std::map<int, QString>{{1, QStringLiteral("020100")}, {2, QStringLiteral("040100")}}));
        w.reset();
    }

    // What the code page holds beyond ASCII is taken and read back as typed.
    boxes.seen.clear();
    abre();
    cola(linha(1), QStringLiteral("€Çã‰"));
    w->BtnOK->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(noBanco().at(1), QStringLiteral("€Çã‰"));
}

// A value that reached the rows without the cell's check is refused by the
// save itself, before any transaction: nothing written, nothing left open.
TEST_F(Entidades, SaveRefusesAPendingValueTheColumnCannotHold)
{
    const QString empresa1 = QStringLiteral("A Unidade Orçamentária Padrão da empresa 1 ");
    const QString nada = QStringLiteral("\rNada foi gravado.");
    const struct {
        const char *nome;
        QString valor;
        QString mensagem;
    } casos[] = {
        {"greek", QStringLiteral("Ω"), empresa1 + QStringLiteral("não pode conter o caractere \"Ω\" (U+03A9)") + kPaginaDeCodigo + nada},
        {"tab", QStringLiteral("A\tB"), empresa1 + QStringLiteral("não pode conter uma tabulação (U+0009)") + kControle + nada},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        boxes.seen.clear();
        abre();
        digita(linha(2), QStringLiteral("040100"));
        ASSERT_TRUE(w->DBGrid1->FinalizaEdicao());
        db::DataSet &ds = w->Entidade().cdsEntidade;
        ASSERT_TRUE(ds.Locate(QStringLiteral("EMPRESA"), {1}));
        ds.Edit();
        ds.FieldByName(QStringLiteral("CODLO_TCE")).SetAsString(c.valor);  // left in edit
        w->BtnOK->click();

        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(boxes.seen[0].text, c.mensagem);
        EXPECT_EQ(noBanco(), kNoScript);
        EXPECT_FALSE(DM->Conexao.InTransaction());
        w.reset();
    }
}

TEST_F(Entidades, NoMoreThanSixCharactersAndNoRowAdded)
{
    abre();
    digita(linha(1), QStringLiteral("12345678"));
    auto *editor = qobject_cast<QLineEdit *>(w->DBGrid1->indexWidget(w->DBGrid1->currentIndex()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("123456"));
    w->DBGrid1->FinalizaEdicao();
    EXPECT_EQ(naGrade().at(1), QStringLiteral("123456"));
    // A longer value set by other means is refused, not cut.
    EXPECT_THROW(w->Entidade().SetCODLO_TCE(QStringLiteral("1234567")), EDatabaseError);

    // Down arrow on the last row and Insert add nothing.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->Modelo()->index(1, 1));
    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_Down);
    QTest::keyClick(w->DBGrid1, Qt::Key_Insert);
    EXPECT_EQ(w->DBGrid1->Modelo()->rowCount(), 2);
    EXPECT_EQ(w->Entidade().cdsEntidade.RecordCount(), 2);
    EXPECT_TRUE(boxes.seen.empty());
}

// The six-character limit counts characters as the user sees them: an
// emoji is one character (two UTF-16 units), never cut in half; what goes
// over the limit is dropped whole. A refusal names only what the user typed:
// an emoji whole, half of one never.
TEST_F(Entidades, CharactersCountAsTheUserSeesThem)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const QString recusaEmoji = QStringLiteral("A Unidade Orçamentária Padrão não pode conter o caractere \"")
        + emoji + QStringLiteral("\" (U+1F600)") + kPaginaDeCodigo;
    const QString metade(QChar(0xD83D));
    const struct {
        const char *nome;
        QStringList teclas;  // one key press each, as the keyboard sends it
        QString colado;      // then pasted at the cursor
        QString noEditor;
        QString recusa;      // empty: saved
    } casos[] = {
        {"emoji as the sixth", {"1", "2", "3", "4", "5", emoji}, {}, QStringLiteral("12345") + emoji, recusaEmoji},
        {"emoji as the seventh", {"1", "2", "3", "4", "5", "6", emoji}, {}, QStringLiteral("123456"), {}},
        {"emoji in the middle", {"1", "2", emoji, "3", "4", "5", "6"}, {}, QStringLiteral("12") + emoji
         + QStringLiteral("345"), recusaEmoji},
        {"six emoji", {emoji, emoji, emoji, emoji, emoji, emoji, emoji}, {}, emoji.repeated(6), recusaEmoji},
        {"pasted over the limit", {"1", "2", "3", "4"}, QStringLiteral("5") + emoji + QStringLiteral("7"),
         QStringLiteral("12345") + emoji, recusaEmoji},
        {"pasted, the emoji over the limit", {}, QStringLiteral("123456") + emoji, QStringLiteral("123456"), {}},
        {"half an emoji pasted", {"1", "2"}, metade, QStringLiteral("12") + metade,
         QStringLiteral("A Unidade Orçamentária Padrão contém um caractere incompleto, que não pode ser gravado: "
                        "apague-o e digite o valor novamente.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        boxes.seen.clear();
        abre();
        QLineEdit *editor = abreEditor(linha(1));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Backspace);
        for (const QString &t : c.teclas) {
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, t);
            QApplication::sendEvent(editor, &tecla);
        }
        if (!c.colado.isEmpty())
            editor->insert(c.colado);
        EXPECT_EQ(editor->text(), c.noEditor);
        w->BtnOK->click();

        ASSERT_EQ(boxes.seen.size(), 1u);
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Alteração Salva Com Sucesso!"));
            EXPECT_EQ(noBanco().at(1), c.noEditor);
        } else {
            EXPECT_EQ(boxes.seen[0].text, c.recusa);
            EXPECT_EQ(noBanco(), kNoScript);
        }
        inst->exec(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = IIF(EMPRESA = 1, '020100', '010100')"));
        w.reset();
    }
}

TEST_F(Entidades, EscapeDropsWhatWasNotSaved)
{
    abre();
    digita(linha(1), QStringLiteral("777777"));
    w->DBGrid1->FinalizaEdicao();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(noBanco().at(1), QStringLiteral("020100"));
    EXPECT_TRUE(boxes.seen.empty());
}

// Creating the window closes the main connection; showing it opens the
// database the product INI names at that moment.
TEST_F(Entidades, OpeningReadsTheProductIniAgain)
{
    InstallationOptions outra;
    outra.pcaspDatabase = false;
    outra.revenueList = false;
    Installation segunda(outra);
    segunda.exec(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'CÂMARA DA OUTRA BASE' WHERE EMPRESA = 2"));
    segunda.connection().Close();

    ASSERT_TRUE(DM->Conexao.Connected());
    w = std::make_unique<TFrmEntidade>();
    EXPECT_FALSE(DM->Conexao.Connected());

    const QByteArray original = iniAtual();
    gravaIni(QByteArray(original).replace(inst->zorvDir().toLocal8Bit(), segunda.zorvDir().toLocal8Bit()));
    w->show();
    EXPECT_TRUE(DM->Conexao.Connected());
    EXPECT_EQ(w->DBGrid1->Modelo()->Texto(linha(2), 1), QStringLiteral("CÂMARA DA OUTRA BASE"));
    EXPECT_TRUE(boxes.seen.empty());
    w.reset();
    DM->Conexao.Close();
    gravaIni(original);
}

// A database that cannot be reached when the window opens: the handler's
// message, and an empty grid.
TEST_F(Entidades, ReconnectFailureLeavesTheGridEmpty)
{
    const QByteArray original = iniAtual();
    w = std::make_unique<TFrmEntidade>();
    gravaIni(QByteArray(original).replace(inst->zorvDir().toLocal8Bit(), QByteArray("/nao/existe/ZORV_8/")));
    w->show();
    gravaIni(original);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(w->DBGrid1->Modelo()->rowCount(), 0);
}

TEST_F(Entidades, MainWindowButtonOpensItModally)
{
    TFrmPrincipal principal;
    int linhas = -1;
    testsupport::abreModal<TFrmEntidade>(principal.BtnEntidade, [&](TFrmEntidade *janela) {
        ASSERT_NE(janela, nullptr);
        linhas = janela->DBGrid1->Modelo()->rowCount();
        janela->Btncancelar->click();
    });
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(FrmEntidade, nullptr);
    EXPECT_TRUE(boxes.seen.empty());
}
