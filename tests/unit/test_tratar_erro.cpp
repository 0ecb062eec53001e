/*
 * Tests Tratar_Erro, which takes a database error message and shows one message box for each cause
 * it recognizes. A recording message handler replaces the real one, so each box is collected
 * instead of shown. The base fixture installs the recorder in SetUp and restores the previous
 * handler in TearDown. It clears the termination request in both, so every test starts with none
 * pending. The database fixture also points the program folder at a temporary base whose INI leads
 * to a fixture database, so configuration rows and client lock rows decide which box appears.
 */
#include "frame/AppTermination.h"
#include "frame/MessageSeam.h"
#include "frame/Localizacao.h"
#include "frame/TratarErro.h"
#include "support/FixtureDb.h"
#include "support/QStringPrint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One recorded message box. operator== and PrintTo let EXPECT_EQ compare whole vectors of boxes
// and print the differing fields on failure.
struct Box {
    QString caption;
    MsgIcon icon;
    QString text;
    bool operator==(const Box &o) const { return caption == o.caption && icon == o.icon && text == o.text; }
};

// gtest finds this overload by argument-dependent lookup because it is in the same namespace as
// Box; the icon prints as its integer value.
void PrintTo(const Box &b, std::ostream *os)
{
    *os << "{" << b.caption.toStdString() << ", " << int(b.icon) << ", \"" << b.text.toStdString() << "\"}";
}

class TratarErroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder answers mbOK to every box, so code waiting on a button goes on as if OK was
        // pressed. The replaced handler is kept for TearDown.
        m_old = SetMessageHandler([this](const MessageRequest &r) {
            boxes.push_back({r.caption, r.icon, r.text});
            return mbOK;
        });
        // Clearing here stops a request left by an earlier test from making TerminationRequested
        // true.
        ClearTerminationRequest();
    }
    void TearDown() override
    {
        SetMessageHandler(m_old);
        ClearTerminationRequest();
    }
    // Boxes in the order they were requested; tests clear it between cases.
    std::vector<Box> boxes;

private:
    MessageHandler m_old;
};

// Builds the box most causes expect: caption Erro with the error icon.
Box erro(const QString &text)
{
    return {QStringLiteral("Erro"), MsgIcon::Error, text};
}

// Expected box prefixes; each case appends its own tail, which is the original, trimmed or
// upper-cased message.
const QString kDeadlock = QStringLiteral(
    "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em contato com "
    "seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do problema: \r");
const QString kFk = QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
                                   "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:");
const QString kPk = QStringLiteral(
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r");
const QString kAnulado = QStringLiteral(
    "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma "
    "anulação! \rA Operação será cancelada.\r\r Checagem:");
const QString kObrigatorio =
    QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor");
const QString kColuna = QStringLiteral(
    "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do GLYMOR...\r\rPode ser "
    "Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:");
const QString kProblemas = QStringLiteral("Ocorreram Problemas...\r");

} // namespace

// Each cause gives exactly one box, Tratar_Erro returns true, and no termination is requested.
TEST_F(TratarErroTest, EachCauseShowsItsBox)
{
    const QString fk = QStringLiteral(
        "violation of FOREIGN KEY constraint \"FK_EMPENHO_FORNECEDOR\" on table \"EMPENHO\"\nForeign key references "
        "are present for the record");
    const QString anulado = QStringLiteral("exception 12\nVALOR_MENOR_ANULADO\nvalor menor que o anulado");
    const QString pk = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"INTEG_12\" on table \"RECTAB\"\n"
                                      "Problematic key value is (\"CODRE\" = 'açúcar')");
    // A foreign key tail is a newline plus the constraint name through its closing quote, e.g.
    // FK_EMPENHO_FORNECEDOR"; with no quote the whole text follows. INTEG_12 is not treated as a
    // primary key name, while XPK_ inside a quoted name is.
    const struct {
        const char *name;
        QString msg;
        std::vector<Box> expected;
    } cases[] = {
        {"foreign key", fk, {erro(kFk + "\nFK_EMPENHO_FORNECEDOR\"")}},
        {"no closing quote", "FK_SEM_ASPAS on table", {erro(kFk + "\nFK_SEM_ASPAS on table")}},
        {"anulado", anulado, {erro(kAnulado + "\nVALOR_MENOR_ANULADO\nvalor menor que o anulado")}},
        // Upper-cased for the box; accented letters keep their case.
        {"unique index", "attempt to store duplicate value in unique index \"IDX\"",
         {erro(kPk + "ATTEMPT TO STORE DUPLICATE VALUE IN UNIQUE INDEX \"IDX\"")}},
        {"pk inside a name", "violation of constraint \"XPK_AÇÃO_é\"",
         {erro(kPk + QString::fromUtf8("VIOLATION OF CONSTRAINT \"XPK_AÇÃO_é\""))}},
        {"must have a value", "Field 'NOME' must have a value", {erro(kObrigatorio)}},
        {"column unknown", "Dynamic SQL Error\nColumn unknown\nCOD_TCE",
         {erro(kColuna + "DYNAMIC SQL ERROR\nCOLUMN UNKNOWN\nCOD_TCE")}},
        {"nothing known", "validation error for column \"VALOR\", value \"*** null ***\"",
         {erro(kProblemas + "validation error for column \"VALOR\", value \"*** null ***\"")}},
        {"unique violation not a pk name", pk, {erro(kProblemas + pk)}},
    };
    for (const auto &c : cases) {
        // Cleared per case so each expectation sees only that case's boxes.
        boxes.clear();
        EXPECT_TRUE(Tratar_Erro(c.msg)) << c.name;
        EXPECT_EQ(boxes, c.expected) << c.name;
        EXPECT_FALSE(TerminationRequested()) << c.name;
    }
}

// Deadlock, update conflict and foreign key together give only two boxes: a warning with the whole
// message after the deadlock text, then the foreign key box. A termination is then pending.
TEST_F(TratarErroTest, SeveralCausesShowSeveralBoxesAndDeadlockEndsTheProgram)
{
    const QString msg = QStringLiteral("deadlock\nupdate conflicts with concurrent update\n"
                                       "violation of FOREIGN KEY constraint \"FK_X\" on table \"T\"");
    EXPECT_TRUE(Tratar_Erro(msg));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (Box{QStringLiteral("Atenção"), MsgIcon::Warning, kDeadlock + msg}));
    EXPECT_EQ(boxes[1], erro(kFk + "\nFK_X\""));
    EXPECT_TRUE(TerminationRequested());
}

// Without a reachable product database the lock and detail causes stay
// unexplained: the generic box shows the text, even after another cause.
TEST_F(TratarErroTest, UnreadableDatabaseLeavesLockAndDetailCausesUnmatched)
{
    QTemporaryDir empty; // no product INI: the database is not found
    // Points the database lookup at the empty folder; it is reset to an empty string at the end so
    // later tests do not inherit it.
    SetProgramDir(empty.path());
    const QString lock = QString::fromUtf8("exception 3\nOperação não permitida, banco de dados bloqueado!");
    EXPECT_TRUE(Tratar_Erro(lock));
    EXPECT_EQ(boxes, (std::vector<Box>{erro(kProblemas + lock)}));

    boxes.clear();
    // The PK_TABEMPRESA prefix matches the primary key cause, and the lock part still reaches the
    // generic box, giving two boxes. In the expected upper-cased text, ç and ã stay lower case.
    const QString both = "PK_TABEMPRESA " + lock;
    Tratar_Erro(both);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              kPk + QString::fromUtf8("PK_TABEMPRESA EXCEPTION 3\nOPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!"));
    EXPECT_EQ(boxes[1], erro(kProblemas + both));

    boxes.clear();
    // Without the configuration from the database, the discount detail violation also gets only
    // the generic box.
    const QString detalhe = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"UNQ1_DESCON_DETALHE\" on "
                                           "table \"DESCON_DETALHE\" (_RECEIT_DESCON_DETALHE _DESCSUB _SUBORD)");
    Tratar_Erro(detalhe);
    EXPECT_EQ(boxes, (std::vector<Box>{erro(kProblemas + detalhe)}));
    SetProgramDir(QString());
}

// The product database found through the product INI of the program folder,
// as the main connection finds it.
class TratarErroDbTest : public TratarErroTest {
protected:
    void SetUp() override
    {
        TratarErroTest::SetUp();
        // The temporary base must exist before the link and INI are put into it.
        ASSERT_TRUE(m_base.isValid());
        // <base>/ARQ2017/ZORV2017.FDB is the fixture database.
        ASSERT_TRUE(QFile::link(fixture.folder(), m_base.filePath("ARQ2017")));
        // Writes the INI with \r\n line endings. Its year and base path must agree with the
        // ARQ2017 link and the fixture file name.
        QFile ini(m_base.filePath("ZORV.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[ZORV]\r\nAno=2017\r\nCaminho_Base_Dados=" + QFile::encodeName(m_base.path()) + "/\r\n");
        ini.close();
        SetProgramDir(m_base.path());
    }
    void TearDown() override
    {
        // Clears the program folder so later tests do not look in the temporary base.
        SetProgramDir(QString());
        TratarErroTest::TearDown();
    }

    // Fixture database with the given scripts and file name. Each case changes its rows through
    // runScript and connection.
    testsupport::FixtureDb fixture{{"frame.sql", "tratar_erro.sql"}, "ZORV2017.FDB"};

private:
    // Removed with its contents when the fixture is destroyed, including the link to the fixture
    // folder.
    QTemporaryDir m_base;
};

TEST_F(TratarErroDbTest, DiscountDetailViolationFollowsTheConfiguration)
{
    const QString msg = QStringLiteral(
        "violation of PRIMARY or UNIQUE KEY constraint \"UNQ1_DESCON_DETALHE\" on table \"DESCON_DETALHE\"\n"
        "Problematic key value is (\"ID_RECEIT_DESCON_DETALHE\" = 5, \"ID_DESCSUB\" = 1, \"ID_SUBORD\" = 2)");
    const Box detalhe{QStringLiteral("Atenção"), MsgIcon::Warning,
                      QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r"
                                     "Conforme parametrizado, o sistema está controlando o saldo financeiro do "
                                     "desconto pelo Detalhamento da Ficha de Receita. \r\rVerifique se existe "
                                     "Detalhamento da Conta Corrente igual o Detalhamento da Ficha de Receita. \r\r"
                                     "OBS: Esta verificação ocorre independente do Detalhamento da Conta Corrente "
                                     "possuir data de encerramento. \r\rDescrição do problema: \r")
                          + msg};
    // The warning needs both CONTAS rows, with either value N after trimming blanks. Lower-case n
    // does not count. With RECEITA_DETALHE N but no CTA_PAG_DESCO row, the generic box appears.
    const struct {
        const char *name;
        const char *receita; // nullptr: no row
        const char *desconto;
        std::vector<Box> expected;
    } cases[] = {
        {"receita N", "N", "S", {detalhe}},
        {"desconto N, blanks trimmed", "S", " N ", {detalhe}},
        {"neither N", "S", "n", {erro(kProblemas + msg)}},
        {"missing row", "N", nullptr, {erro(kProblemas + msg)}},
    };
    for (const auto &c : cases) {
        // Each case starts from an empty CONFIG_ZORV so rows from the previous case do not leak
        // into it.
        fixture.runScript("DELETE FROM CONFIG_ZORV;");
        const QString insert = "INSERT INTO CONFIG_ZORV (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', ?, ?)";
        fixture.connection().ExecSQL(insert, {QStringLiteral("RECEITA_DETALHE"), QString::fromUtf8(c.receita)});
        if (c.desconto)
            fixture.connection().ExecSQL(insert, {QStringLiteral("CTA_PAG_DESCO"), QString::fromUtf8(c.desconto)});
        boxes.clear();
        Tratar_Erro(msg);
        EXPECT_EQ(boxes, c.expected) << c.name;
    }
}

TEST_F(TratarErroDbTest, LockedDatabaseNamesWhoLockedIt)
{
    // The CADCLI row decides the text. With BLOQBANCO S, the box shows the stored BLOQNOME and
    // BLOQMSG before the original message. With N, or with no row, only the original message
    // appears under the error caption.
    const QString msg = QString::fromUtf8("exception 7\nE_BLOQUEIO\nOperação não permitida, banco de dados bloqueado!");
    const struct {
        const char *name;
        const char *script;
        std::vector<Box> expected;
    } cases[] = {
        {"locked",
         "INSERT INTO CADCLI (CGC, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES ('1', 'S', 'MARIA', 'Fechamento do mês');",
         {erro(QString::fromUtf8("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
                                 "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: MARIA\r"
                                 "Mensagem do usuário: Fechamento do mês\r\rErro:")
               + msg)}},
        {"not locked", "INSERT INTO CADCLI (CGC, BLOQBANCO) VALUES ('1', 'N');", {erro(msg)}},
        {"no client record", "", {erro(msg)}},
    };
    for (const auto &c : cases) {
        // Deleting first leaves exactly the case's row, or none for the empty script.
        fixture.runScript(QStringLiteral("DELETE FROM CADCLI;") + QString::fromUtf8(c.script));
        boxes.clear();
        Tratar_Erro(msg);
        EXPECT_EQ(boxes, c.expected) << c.name;
    }

    // The other lock text, in any letter case.
    boxes.clear();
    // CADCLI is empty after the last case, so this text comes back unchanged in the error box.
    Tratar_Erro(QString::fromUtf8("Falha catastrófica"));
    EXPECT_EQ(boxes, (std::vector<Box>{erro(QString::fromUtf8("Falha catastrófica"))}));
}
