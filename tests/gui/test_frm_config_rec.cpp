// The revenue-code mapping window and its search windows, offscreen, on a
// real installation with the court's list beside it.
#include "frame/AppTermination.h"
#include "frame/BaseDados.h"
#include "frame/EdicaoGrade.h"
#include "frame/Localizacao.h"
#include "db/DataPacket.h"
#include "support/Demo.h"
#include "support/DialogoModal.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"
#include "ui/DBGrid.h"
#include "ui/FrmConfigREC.h"
#include "ui/FrmPrincipal.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using testsupport::Installation;
using testsupport::InstallationOptions;

namespace {

const std::vector<std::pair<QString, QString>> kLista = {
    {QStringLiteral("1112020000"), QStringLiteral("IPTU")},
    {QStringLiteral("1113050100"), QStringLiteral("ISS")},
    {QStringLiteral("1113050101"), QStringLiteral("ISS RETIDO")},
    {QStringLiteral("1721010200"), QStringLiteral("FPM")},
    {QStringLiteral("1990010000"), QStringLiteral("TAXA D'ÁGUA")},
    {QStringLiteral("1990020000"), QStringLiteral("MULTA DE 2% AO MÊS")},
    {QStringLiteral("12345678901234567890"), QStringLiteral("CÓDIGO LONGO")},
};

const QString kDescartadas = QStringLiteral(
    "As receitas abaixo não aparecem mais na lista e o código do TCE informado para elas foi descartado, sem ser "
    "gravado:");

const QString kAviso = QStringLiteral("Finalizado. \rPorem nem todas as Contas foram parametrizadas por conter "
                                      "vários registros a definir.\rLocalize-as e defina manualmente!");

void processaExclusoes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class Receitas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallationOptions o;
        o.revenueCodes = kLista;
        s_inst = new Installation(o);
    }
    static void TearDownTestSuite()
    {
        delete s_inst;
        s_inst = nullptr;
    }
    void SetUp() override
    {
        ClearTerminationRequest();
        inst = s_inst;
        reinicia();
        dm = inst->createDataModule();
    }
    // The rows of the script and the tests' list.
    void reinicia()
    {
        inst->exec(QStringLiteral("DELETE FROM RECDIS"));
        inst->exec(QStringLiteral("DELETE FROM RECTAB"));
        inst->runScript(QStringLiteral("config_rec.sql"));
        Installation::writeRevenueList(lista(), kLista);
    }
    void TearDown() override
    {
        w.reset();
        processaExclusoes();
        dm.reset();
        DM = nullptr;
        SetProgramDir(QString());
        ClearTerminationRequest();
    }
    QString lista() const { return inst->tdDir() + QStringLiteral("QX_RECEITAS_2015.xml"); }
    void abre()
    {
        w = std::make_unique<TFrmConfigREC>();
        w->show();
    }
    TDataSetModel *grade() const { return w->DbgFichas->Modelo(); }
    // Court code of each revenue record as the grid shows it.
    std::map<int, QString> naGrade() const
    {
        std::map<int, QString> m;
        for (int r = 0; r < grade()->rowCount(); ++r)
            m[grade()->Texto(r, 3).toInt()] = grade()->Texto(r, 0);
        return m;
    }
    // COD_TCE of each revenue code as the database holds it.
    std::map<QString, QString> noBanco()
    {
        db::DataSet ds;
        inst->connection().Query(QStringLiteral("SELECT CODRE, COD_TCE FROM RECTAB"), {}, ds);
        std::map<QString, QString> m;
        for (ds.First(); !ds.Eof(); ds.Next())
            m[ds.FieldByName(QStringLiteral("CODRE")).AsString()] = ds.FieldByName(QStringLiteral("COD_TCE")).AsString();
        return m;
    }
    void vaiPara(int ficha)
    {
        for (int r = 0; r < grade()->rowCount(); ++r)
            if (grade()->Texto(r, 3).toInt() == ficha) {
                w->DbgFichas->setCurrentIndex(grade()->index(r, 0));
                return;
            }
        FAIL() << "no row for record " << ficha;
    }
    void tecla(QWidget *alvo, Qt::Key k)
    {
        alvo->setFocus();
        QTest::keyClick(alvo, k);
    }
    static QStringList codigos(Tfrm_pesq_rec *p)
    {
        QStringList c;
        for (int r = 0; r < p->DBREC->Modelo()->rowCount(); ++r)
            c << p->DBREC->Modelo()->Texto(r, 0);
        return c;
    }

    testsupport::MessageRecorder boxes;
    static Installation *s_inst;
    Installation *inst = nullptr;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFrmConfigREC> w;
};

Installation *Receitas::s_inst = nullptr;

} // namespace

// A revenue code with two records shows two rows; its one court code is
// saved once and both rows show it.
TEST_F(Receitas, RowsPerRecordShareTheirCodesCourtCode)
{
    abre();
    ASSERT_EQ(grade()->rowCount(), 6);
    const QStringList titulos{QStringLiteral("Receita TCE"), QStringLiteral("Código Receita"),
                              QStringLiteral("Descrição da Receita"), QStringLiteral("Ficha")};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grade()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), titulos[c]);
    QStringList ordem;
    for (int r = 0; r < 6; ++r)
        ordem << grade()->Texto(r, 1) + QLatin1Char('/') + grade()->Texto(r, 2);
    EXPECT_EQ(ordem.mid(0, 3), (QStringList{QStringLiteral("1112.02.00/IPTU"), QStringLiteral("1112.02.00/IPTU"),
                                           QStringLiteral("1113.05.01/ISS")}));
    EXPECT_EQ(ordem.last(), QStringLiteral("1919.99.00/OUTRAS"));
    EXPECT_EQ(w->DbgFichas->CorFundo(1, false), QColor(0xDA, 0xDA, 0xC5));
    EXPECT_EQ(w->DbgFichas->CorFundo(2, false), QColor(0xF9, 0xF9, 0xF7));
    EXPECT_EQ(w->DbgFichas->CorFundo(1, true), QColor(0xFF, 0xB6, 0x6C));

    vaiPara(2);
    w->AtribuiCodigo(QStringLiteral("1.1.1.2.02.00.00"));
    EXPECT_EQ(naGrade().at(2), QStringLiteral("1112020000"));
    w->BtnConfirma->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, QString());
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Salvo com sucesso!"));
    EXPECT_EQ(noBanco().at(QStringLiteral("1112.02.00")), QStringLiteral("1112020000"));
    EXPECT_EQ(naGrade().at(1), QStringLiteral("1112020000"));
    EXPECT_EQ(naGrade().at(2), QStringLiteral("1112020000"));
    EXPECT_FALSE(DM->Conexao.InTransaction());

    // Confirming with nothing pending commits and reports the same.
    w->BtnConfirma->click();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text, QStringLiteral("Salvo com sucesso!"));
}

// The automatic pass maps a code that starts exactly one list code, leaves
// none and two matches (and codes already set, blanks included) alone, keeps
// its work pending, and runs again in the same window.
TEST_F(Receitas, AutomaticMapping)
{
    const struct {
        const char *nome;
        const char *preparo;  // SQL run before the window opens
        std::map<int, QString> esperado;
        QString mensagem;
    } casos[] = {
        {"some left", "",
         {{1, QStringLiteral("1112020000")}, {2, QStringLiteral("1112020000")}, {3, QString()}, {4, QString()},
          {5, QStringLiteral("1721010200")}, {6, QStringLiteral("  ")}},
         kAviso},
        {"all mapped", "DELETE FROM RECDIS WHERE FICHA IN (3, 4)",
         {{1, QStringLiteral("1112020000")}, {2, QStringLiteral("1112020000")}, {5, QStringLiteral("1721010200")},
          {6, QStringLiteral("  ")}},
         QStringLiteral("Todas as Contas foram Parametrizadas com Sucesso!")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        boxes.seen.clear();
        if (*c.preparo)
            inst->exec(QString::fromLatin1(c.preparo));
        abre();
        // Ordered by the court code: filling one in must not make the walk skip rows.
        w->DbgFichasTitleClick(0);
        const auto antes = noBanco();
        for (int passo = 0; passo < 2; ++passo) {
            w->btnAutomatico->click();
            EXPECT_EQ(naGrade(), c.esperado);
            ASSERT_EQ(boxes.seen.size(), size_t(passo + 1));
            EXPECT_EQ(boxes.seen.back().text, c.mensagem);
        }
        EXPECT_EQ(boxes.seen[0].caption, c.mensagem == kAviso ? QStringLiteral("Atenção") : QString());
        EXPECT_EQ(boxes.seen[0].icon, c.mensagem == kAviso ? MsgIcon::Warning : MsgIcon::None);
        EXPECT_EQ(noBanco(), antes);  // pending until confirmed
        w.reset();
    }
}

TEST_F(Receitas, DeleteClearsANonBlankCodeOnly)
{
    abre();
    vaiPara(5);
    tecla(w->DbgFichas, Qt::Key_Delete);
    vaiPara(6);
    tecla(w->DbgFichas, Qt::Key_Delete);
    EXPECT_EQ(naGrade().at(5), QString());
    EXPECT_EQ(naGrade().at(6), QStringLiteral("  "));
    w->BtnConfirma->click();
    EXPECT_EQ(noBanco().at(QStringLiteral("1721.01.02")), QString());
    EXPECT_EQ(noBanco().at(QStringLiteral("1919.99.00")), QStringLiteral("  "));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Salvo com sucesso!"));
}

// F3 opens a new modeless search window filtered by the row's code; Enter
// and a double click write the chosen code's digits into the current row;
// Escape closes the search window alone; closing the mapping window closes
// the search windows it opened.
TEST_F(Receitas, SearchWindowsFromF3)
{
    abre();
    vaiPara(3);
    tecla(w->DbgFichas, Qt::Key_F3);
    QPointer<Tfrm_pesq_rec> primeira = frm_pesq_rec;
    ASSERT_FALSE(primeira.isNull());
    EXPECT_TRUE(primeira->isVisible());
    EXPECT_FALSE(primeira->isModal());
    EXPECT_EQ(primeira->windowTitle(), QStringLiteral("Pesquisa da Receita do TCE"));
    // Only the close button: nothing to minimise or maximise, a fixed size.
    EXPECT_FALSE(primeira->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(primeira->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(primeira->minimumSize(), QSize(788, 371));
    EXPECT_EQ(primeira->maximumSize(), QSize(788, 371));
    EXPECT_EQ(primeira->Edit1->text(), QStringLiteral("11130"));
    EXPECT_EQ(codigos(primeira), (QStringList{QStringLiteral("1113050100"), QStringLiteral("1113050101")}));

    primeira->DBREC->setCurrentIndex(primeira->DBREC->Modelo()->index(1, 0));
    tecla(primeira->DBREC, Qt::Key_Return);
    EXPECT_EQ(naGrade().at(3), QStringLiteral("1113050101"));
    ASSERT_FALSE(primeira.isNull());  // stays open for further rows

    vaiPara(4);
    primeira->DBREC->setCurrentIndex(primeira->DBREC->Modelo()->index(0, 0));
    emit primeira->DBREC->doubleClicked(primeira->DBREC->Modelo()->index(0, 1));
    EXPECT_EQ(naGrade().at(4), QStringLiteral("1113050100"));

    vaiPara(1);
    tecla(w->DbgFichas, Qt::Key_F3);
    QPointer<Tfrm_pesq_rec> segunda = frm_pesq_rec;
    ASSERT_FALSE(segunda.isNull());
    EXPECT_NE(segunda.data(), primeira.data());
    EXPECT_EQ(segunda->Edit1->text(), QStringLiteral("11120"));
    EXPECT_EQ(w->Pesquisas().size(), 2);

    tecla(primeira->Edit1, Qt::Key_Escape);
    processaExclusoes();
    EXPECT_TRUE(primeira.isNull());
    EXPECT_TRUE(w->isVisible());
    // Escape in the mapping window itself closes nothing either.
    tecla(w->DbgFichas, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(segunda.isNull());

    w->BtnFechar->click();
    processaExclusoes();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(segunda.isNull());
    w.reset();
    EXPECT_EQ(frm_pesq_rec, nullptr);
    EXPECT_TRUE(boxes.seen.empty());
}

// The search text anywhere in the code or the description, as typed: an
// apostrophe is a character like any other, '%' stands for any text.
TEST_F(Receitas, SearchBoxFiltersTheList)
{
    abre();
    vaiPara(5);
    tecla(w->DbgFichas, Qt::Key_F3);
    Tfrm_pesq_rec *p = frm_pesq_rec;
    ASSERT_NE(p, nullptr);
    const QStringList todos{QStringLiteral("1112020000"), QStringLiteral("1113050100"),
                            QStringLiteral("1113050101"), QStringLiteral("12345678901234567890"),
                            QStringLiteral("1721010200"), QStringLiteral("1990010000"),
                            QStringLiteral("1990020000")};
    const struct {
        const char *texto;
        QStringList codigos;
    } casos[] = {
        {"   ", todos},
        {"ISS", {QStringLiteral("1113050100"), QStringLiteral("1113050101")}},
        {"0101", {QStringLiteral("1113050101")}},
        {"D'ÁGUA", {QStringLiteral("1990010000")}},
        {"'", {QStringLiteral("1990010000")}},
        {"%", todos},
        {"2%0", {QStringLiteral("1112020000"), QStringLiteral("12345678901234567890"),
                 QStringLiteral("1721010200"), QStringLiteral("1990020000")}},
        {"iss", {}},
        {"", todos},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        p->Edit1->setText(QString::fromUtf8(c.texto));
        EXPECT_EQ(codigos(p), c.codigos);
    }
    EXPECT_TRUE(boxes.seen.empty());

    // Enter on an empty list clears the current row's code.
    p->Edit1->setText(QStringLiteral("nada disso"));
    ASSERT_EQ(p->DBREC->Modelo()->rowCount(), 0);
    tecla(p->DBREC, Qt::Key_Return);
    EXPECT_EQ(naGrade().at(5), QString());

    // Title click orders the list by that column.
    p->Edit1->setText(QString());
    p->DBRECTitleClick(1);
    EXPECT_EQ(p->DBREC->Modelo()->Texto(0, 1), QStringLiteral("CÓDIGO LONGO"));
    EXPECT_TRUE(boxes.seen.empty());
}

// A court code with more digits than COD_TCE holds is refused with a
// message, never cut; the automatic pass leaves such a row for the user.
TEST_F(Receitas, CodeLongerThanItsColumnIsRefused)
{
    inst->exec(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1234.56.78', 'LONGA')"));
    inst->exec(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (9, 1, '1234.56.78', 'N')"));
    abre();
    vaiPara(5);
    tecla(w->DbgFichas, Qt::Key_F3);
    Tfrm_pesq_rec *p = frm_pesq_rec;
    ASSERT_NE(p, nullptr);
    p->Edit1->setText(QStringLiteral("LONGO"));
    tecla(p->DBREC, Qt::Key_Return);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("20 dígitos"))) << boxes.seen[0].text.toStdString();
    EXPECT_EQ(naGrade().at(5), QStringLiteral("1721010200"));

    w->btnAutomatico->click();
    EXPECT_EQ(naGrade().at(9), QString());
    EXPECT_EQ(boxes.seen.back().text, kAviso);
}

// A refused update rolls the whole save back, and nothing of it is lost:
// every change (automatic, searched, deleted) stays pending and shown in the
// same order and row, untouched rows show what the database holds now (one
// that another user changed included), and the next "Confirmar" saves them
// all. A row the reload no longer brings has nowhere to keep its change.
TEST_F(Receitas, RefusedUpdateKeepsEveryChangePending)
{
    const struct {
        const char *nome;
        const char *causa;    // SQL run before "Confirmar"
        const char *remocao;  // SQL removing the cause before the next one ("": the reload did)
        bool linhaRecusadaFica;
    } casos[] = {
        // The user is told that the code lost its change.
        {"code removed meanwhile", "DELETE FROM RECTAB WHERE CODRE = '1113.05.01'", "", false},
        {"value the database refuses",
         "ALTER TABLE RECTAB ADD CONSTRAINT CK_RECTAB_RETIDO CHECK (COD_TCE IS DISTINCT FROM '1113050101')",
         "ALTER TABLE RECTAB DROP CONSTRAINT CK_RECTAB_RETIDO", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        reinicia();
        boxes.seen.clear();
        abre();
        w->DbgFichasTitleClick(0);
        w->btnAutomatico->click();  // records 1 and 2
        vaiPara(3);
        tecla(w->DbgFichas, Qt::Key_F3);
        ASSERT_NE(frm_pesq_rec, nullptr);
        frm_pesq_rec->DBREC->setCurrentIndex(frm_pesq_rec->DBREC->Modelo()->index(1, 0));
        tecla(frm_pesq_rec->DBREC, Qt::Key_Return);
        vaiPara(5);
        tecla(w->DbgFichas, Qt::Key_Delete);
        vaiPara(4);
        std::map<int, QString> pendentes{{1, QStringLiteral("1112020000")}, {2, QStringLiteral("1112020000")},
                                         {3, QStringLiteral("1113050101")}, {4, QString()},
                                         {5, QString()}, {6, QStringLiteral("  ")}};
        ASSERT_EQ(naGrade(), pendentes);

        // Another user maps a row this one left alone.
        inst->exec(QStringLiteral("UPDATE RECTAB SET COD_TCE = '1990010000' WHERE CODRE = '1919.99.00'"));
        pendentes[6] = QStringLiteral("1990010000");
        bool removida = !*c.remocao;
        const auto desfaz = qScopeGuard([&] {
            if (!removida)
                inst->exec(QString::fromLatin1(c.remocao));
        });
        inst->exec(QString::fromLatin1(c.causa));
        if (!c.linhaRecusadaFica)
            pendentes.erase(3);
        const auto antes = noBanco();
        boxes.seen.clear();
        w->BtnConfirma->click();

        const size_t caixas = c.linhaRecusadaFica ? 2 : 3;
        ASSERT_EQ(boxes.seen.size(), caixas);
        EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Erro"));  // Tratar_Erro's
        EXPECT_EQ(boxes.seen[1].caption, QStringLiteral("Erro"));
        EXPECT_EQ(boxes.seen[1].text, QStringLiteral("Erro ao Gravar o Registro!"));
        EXPECT_EQ(boxes.seen[1].icon, MsgIcon::Error);
        if (!c.linhaRecusadaFica)
            EXPECT_EQ(boxes.seen[2].text, kDescartadas + QStringLiteral("\r1113.05.01"));
        EXPECT_EQ(w->Config().Erros, 1);
        EXPECT_EQ(noBanco(), antes);
        EXPECT_EQ(naGrade(), pendentes);
        EXPECT_TRUE(w->Config().HaAlteracoes());
        EXPECT_FALSE(DM->Conexao.InTransaction());
        EXPECT_EQ(w->Config().CdsConfigRec.IndexFieldNames(), QStringLiteral("COD_TCE"));
        QStringList ordem;
        for (int r = 0; r < grade()->rowCount(); ++r)
            ordem << grade()->Texto(r, 0);
        EXPECT_TRUE(std::is_sorted(ordem.begin(), ordem.end())) << ordem.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->Config().CdsConfigRec.FieldByName(QStringLiteral("FICHA")).AsInteger(), 4);
        EXPECT_EQ(grade()->Texto(w->DbgFichas->currentIndex().row(), 3), QStringLiteral("4"));

        if (!removida) {
            inst->exec(QString::fromLatin1(c.remocao));
            removida = true;
        }
        w->BtnConfirma->click();
        ASSERT_EQ(boxes.seen.size(), caixas + 1);
        EXPECT_EQ(boxes.seen.back().text, QStringLiteral("Salvo com sucesso!"));
        auto gravado = antes;
        gravado[QStringLiteral("1112.02.00")] = QStringLiteral("1112020000");
        gravado[QStringLiteral("1721.01.02")] = QString();
        if (c.linhaRecusadaFica)
            gravado[QStringLiteral("1113.05.01")] = QStringLiteral("1113050101");
        EXPECT_EQ(noBanco(), gravado);
        EXPECT_EQ(naGrade(), pendentes);
        EXPECT_FALSE(w->Config().HaAlteracoes());
        w.reset();
        processaExclusoes();
    }
}

// A pending code belongs to the revenue code it was set for. Between a
// refused save and the next one another user moves a record to another
// code: its pending code goes back to a row still showing the code it was
// set for, or, with none left, is dropped and the user told; it never lands
// on the code the record shows now.
TEST_F(Receitas, PendingCodeStaysWithItsRevenueCode)
{
    const std::vector<std::pair<QString, QString>> codigos{{QStringLiteral("1113050100"), QStringLiteral("ISS")},
                                                           {QStringLiteral("1722010100"), QStringLiteral("ICMS")},
                                                           {QStringLiteral("1999999999"), QStringLiteral("OUTRAS")}};
    const QString nulo = QStringLiteral("<NULL>");
    const auto banco = [&] {
        db::DataSet ds;
        inst->connection().Query(QStringLiteral("SELECT CODRE, COD_TCE FROM RECTAB"), {}, ds);
        std::map<QString, QString> m;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const db::Field f = ds.FieldByName(QStringLiteral("COD_TCE"));
            m[ds.FieldByName(QStringLiteral("CODRE")).AsString()] = f.IsNull() ? nulo : f.AsString();
        }
        return m;
    };
    const std::map<QString, QString> inicial{{QStringLiteral("1113.05.01"), nulo},
                                             {QStringLiteral("1722.01.01"), nulo},
                                             {QStringLiteral("1999.99.99"), QStringLiteral("1999999999")}};
    const struct {
        const char *nome;
        std::vector<const char *> outroUsuario;  // besides the check refusing 1722010100
        std::map<int, QString> aposRecusa;       // court code of each record in the grid
        QString descartada;                      // the code the user is told of
        std::map<QString, QString> gravado;
    } casos[] = {
        {"record moved off its only code",
         {"UPDATE RECDIS SET CODRE = '1999.99.99' WHERE FICHA = 3"},
         {{3, QStringLiteral("1999999999")}, {6, QStringLiteral("1722010100")}, {7, QStringLiteral("1999999999")}},
         QStringLiteral("1113.05.01"),
         {{QStringLiteral("1113.05.01"), nulo}, {QStringLiteral("1722.01.01"), QStringLiteral("1722010100")},
          {QStringLiteral("1999.99.99"), QStringLiteral("1999999999")}}},
        {"another record still shows the code",
         {"UPDATE RECDIS SET CODRE = '1999.99.99' WHERE FICHA = 6",
          "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (9, 2, '1722.01.01', 'N')"},
         {{3, QStringLiteral("1113050100")}, {6, QStringLiteral("1999999999")}, {7, QStringLiteral("1999999999")},
          {9, QStringLiteral("1722010100")}},
         QString(),
         {{QStringLiteral("1113.05.01"), QStringLiteral("1113050100")},
          {QStringLiteral("1722.01.01"), QStringLiteral("1722010100")},
          {QStringLiteral("1999.99.99"), QStringLiteral("1999999999")}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        inst->exec(QStringLiteral("DELETE FROM RECDIS"));
        inst->exec(QStringLiteral("DELETE FROM RECTAB"));
        inst->runScript(QStringLiteral("config_rec_ficha_movida.sql"));
        Installation::writeRevenueList(lista(), codigos);
        boxes.seen.clear();
        abre();
        w->btnAutomatico->click();
        ASSERT_EQ(naGrade(), (std::map<int, QString>{{3, QStringLiteral("1113050100")},
                                                     {6, QStringLiteral("1722010100")},
                                                     {7, QStringLiteral("1999999999")}}));

        inst->exec(QStringLiteral(
            "ALTER TABLE RECTAB ADD CONSTRAINT CK_RECTAB_ICMS CHECK (COD_TCE IS DISTINCT FROM '1722010100')"));
        bool verificacao = true;
        const auto desfaz = qScopeGuard([&] {
            if (verificacao)
                inst->exec(QStringLiteral("ALTER TABLE RECTAB DROP CONSTRAINT CK_RECTAB_ICMS"));
        });
        for (const char *sql : c.outroUsuario)
            inst->exec(QString::fromLatin1(sql));
        boxes.seen.clear();
        w->BtnConfirma->click();

        ASSERT_EQ(boxes.seen.size(), c.descartada.isEmpty() ? 2u : 3u);
        EXPECT_EQ(boxes.seen[1].text, QStringLiteral("Erro ao Gravar o Registro!"));
        if (!c.descartada.isEmpty()) {
            EXPECT_EQ(boxes.seen[2].caption, QStringLiteral("Atenção"));
            EXPECT_EQ(boxes.seen[2].icon, MsgIcon::Warning);
            EXPECT_EQ(boxes.seen[2].text, kDescartadas + QLatin1Char('\r') + c.descartada);
        }
        EXPECT_EQ(banco(), inicial);
        EXPECT_EQ(naGrade(), c.aposRecusa);

        inst->exec(QStringLiteral("ALTER TABLE RECTAB DROP CONSTRAINT CK_RECTAB_ICMS"));
        verificacao = false;
        const size_t antes = boxes.seen.size();
        w->BtnConfirma->click();
        ASSERT_EQ(boxes.seen.size(), antes + 1);
        EXPECT_EQ(boxes.seen.back().text, QStringLiteral("Salvo com sucesso!"));
        EXPECT_EQ(banco(), c.gravado);
        EXPECT_FALSE(w->Config().HaAlteracoes());
        w.reset();
        processaExclusoes();
    }
}

// A list that is missing, unreadable or without the code field reaches the
// exception handler with a Portuguese message; the grid stays empty.
TEST_F(Receitas, BadListFileReachesTheHandler)
{
    const struct {
        const char *nome;
        std::function<void(const QString &)> escreve;
        QString trecho;
    } casos[] = {
        {"missing", [](const QString &f) { QFile::remove(f); }, QStringLiteral("não foi encontrada")},
        {"not a data packet",
         [](const QString &f) {
             QFile a(f);
             ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
             a.write("<nada");
         },
         QStringLiteral("QX_RECEITAS_2015.xml")},
        {"no code field",
         [](const QString &f) {
             db::DataSet ds;
             ds.SetFieldDefs({{QStringLiteral("CODIGO"), db::FieldType::String, 20},
                              {QStringLiteral("NOME"), db::FieldType::String, 200}});
             ds.CreateDataSet();
             db::SaveToFile(ds, f);
         },
         QStringLiteral("não tem o campo RECEITA")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        boxes.seen.clear();
        c.escreve(lista());
        abre();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.contains(c.trecho)) << boxes.seen[0].text.toStdString();
        EXPECT_EQ(grade()->rowCount(), 0);
        w.reset();
    }

    // Broken after the window opened: F3 opens nothing, the automatic pass
    // changes nothing.
    Installation::writeRevenueList(lista(), kLista);
    abre();
    QFile::remove(lista());
    boxes.seen.clear();
    const auto antes = naGrade();
    tecla(w->DbgFichas, Qt::Key_F3);
    w->btnAutomatico->click();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_TRUE(w->Pesquisas().isEmpty());
    EXPECT_EQ(naGrade(), antes);
}

// Under the program's look (its application style sheet) the titles of the
// mapping and search grids are painted bold and centred: the header paints
// with its viewport's font, which the style sheet keeps from following the
// header's own. The mapping window keeps its design size (a resizable one
// gets the window manager's resize strip under its buttons).
TEST_F(Receitas, BoldCentredTitlesAndAFixedSize)
{
    const QString folha = qApp->styleSheet();
    const auto restaura = qScopeGuard([&] { qApp->setStyleSheet(folha); });
    InstalaAparencia(*qApp);
    abre();
    tecla(w->DbgFichas, Qt::Key_F3);
    ASSERT_NE(frm_pesq_rec, nullptr);
    for (TDBGrid *grade : {w->DbgFichas, frm_pesq_rec->DBREC}) {
        SCOPED_TRACE(grade->objectName().toStdString());
        QHeaderView *titulos = grade->horizontalHeader();
        EXPECT_TRUE(QFontInfo(titulos->viewport()->font()).bold());
        EXPECT_EQ(titulos->defaultAlignment(), Qt::AlignCenter);
    }
    EXPECT_EQ(w->minimumSize(), QSize(898, 516));
    EXPECT_EQ(w->maximumSize(), QSize(898, 516));
}

TEST_F(Receitas, MainWindowButtonOpensItModally)
{
    TFrmPrincipal principal;
    int linhas = -1;
    testsupport::abreModal<TFrmConfigREC>(principal.BtnRec, [&](TFrmConfigREC *janela) {
        ASSERT_NE(janela, nullptr);
        linhas = janela->DbgFichas->Modelo()->rowCount();
        janela->BtnFechar->click();
    });
    EXPECT_EQ(linhas, 6);
    EXPECT_EQ(FrmConfigREC, nullptr);
    EXPECT_TRUE(boxes.seen.empty());
}

// The demo installation lets a user try the mapping end to end: the
// automatic pass maps two codes and leaves one, which the search finds.
TEST(ReceitasDemo, MappingEndToEnd)
{
    testsupport::MessageRecorder boxes;
    Installation inst(testsupport::DemoOptions());
    auto dm = inst.createDataModule();
    {
        TFrmConfigREC w;
        w.show();
        TDataSetModel *grade = w.DbgFichas->Modelo();
        const auto codigo = [&](const QString &codre) {
            for (int r = 0; r < grade->rowCount(); ++r)
                if (grade->Texto(r, 1) == codre)
                    return grade->Texto(r, 0);
            return QStringLiteral("?");
        };
        EXPECT_EQ(codigo(QStringLiteral("1112020000")), QStringLiteral("1112020000"));
        EXPECT_EQ(codigo(QStringLiteral("1721010200")), QString());
        EXPECT_EQ(codigo(QStringLiteral("9511120200")), QStringLiteral("?"));

        w.btnAutomatico->click();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, kAviso);
        EXPECT_EQ(codigo(QStringLiteral("1721010200")), QStringLiteral("1721010200"));
        EXPECT_EQ(codigo(QStringLiteral("1722010100")), QStringLiteral("1722010100"));
        EXPECT_EQ(codigo(QStringLiteral("1325010200")), QString());

        for (int r = 0; r < grade->rowCount(); ++r)
            if (grade->Texto(r, 1) == QLatin1String("1325010200"))
                w.DbgFichas->setCurrentIndex(grade->index(r, 0));
        w.DbgFichasKeyDown(Qt::Key_F3);
        ASSERT_NE(frm_pesq_rec, nullptr);
        ASSERT_EQ(frm_pesq_rec->DBREC->Modelo()->rowCount(), 1);
        frm_pesq_rec->Confirma();
        EXPECT_EQ(codigo(QStringLiteral("1325010200")), QStringLiteral("1325010100"));

        w.BtnConfirma->click();
        ASSERT_EQ(boxes.seen.size(), 2u);
        EXPECT_EQ(boxes.seen[1].text, QStringLiteral("Salvo com sucesso!"));
    }
    db::DataSet ds;
    inst.connection().Query(
        QStringLiteral("SELECT COUNT(*) AS N FROM RECTAB WHERE COALESCE(COD_TCE, '') = '' AND CODRE NOT LIKE '95%'"),
        {}, ds);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("N")).AsInteger(), 0);
    processaExclusoes();
    dm.reset();
    DM = nullptr;
    SetProgramDir(QString());
}
