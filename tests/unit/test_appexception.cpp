/*
 * Tests how AppException turns a caught failure into one message box, or into none. SetUp replaces
 * the message handler with a recorder that answers mbOK, so no box ever waits for a user. It also
 * removes the main-connection reconnector and reports no debugger; TearDown puts back the saved
 * handler and reconnector. Most tests feed a table of Case rows, each built from a failure and the
 * caption, icon and text expected for it. The loop clears the recorded boxes before each row, so
 * every row must show exactly one box. AppExceptionDbTest adds a fixture database so that real
 * server and dataset failures reach the same handler.
 */
#include "frame/AppException.h"
#include "frame/AppSettings.h"
#include "frame/Debugger.h"
#include "frame/ExceptionHook.h"
#include "frame/MessageSeam.h"
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "db/Firebird.h"
#include "support/FixtureDb.h"
#include "support/QStringPrint.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The parts of a MessageRequest the tests compare; the buttons and the answer are not kept.
struct Box {
    QString caption;
    MsgIcon icon;
    QString text;
};

// Records every box and counts reconnections of the main connection.
class AppExceptionTest : public ::testing::Test {
protected:
    // The old handler and the old reconnector are saved so that TearDown can put them back. mbOK
    // is returned for every box, so AppException goes on at once.
    void SetUp() override
    {
        m_oldHandler = SetMessageHandler([this](const MessageRequest &r) {
            boxes.push_back({r.caption, r.icon, r.text});
            return mbOK;
        });
        // With no reconnector, a connection failure only shows its message, as it does before the
        // data module exists (see ConnectionFailureReopensTheMainConnection).
        m_oldReconnector = SetMainConnectionReconnector(nullptr);
        // Reporting no debugger keeps access violations silent; SilentCases turns the check on to
        // see the box.
        SetDebuggerCheck([] { return false; });
    }
    // The contact settings are cleared as well, so the values set by ContactDetailsAreSettings
    // don't reach later tests. The debugger check is reset to nullptr, not to a saved value.
    void TearDown() override
    {
        SetMessageHandler(m_oldHandler);
        SetMainConnectionReconnector(m_oldReconnector);
        SetDebuggerCheck(nullptr);
        SetMakerWebSite(QString());
        SetSupportEmail(QString());
    }
    // Installs a reconnector that only counts its calls, for tests that expect the main connection
    // to be reopened.
    void countReconnections()
    {
        SetMainConnectionReconnector([this] { ++reconnections; });
    }

    // Filled in the order the boxes are shown; the table loops clear it before each case.
    std::vector<Box> boxes;
    int reconnections = 0;

private:
    MessageHandler m_oldHandler;
    MainConnectionReconnector m_oldReconnector;
};

// The caption of most boxes; E is the caption of the structural messages.
const QString A = QStringLiteral("Atenção");
const QString E = QStringLiteral("ERRO DE ESTRUTURA");
// The default maker web site; the expected structural texts end with it, and MakerWebSite() falls
// back to it once the setting is cleared.
const QString Site = QStringLiteral("www.torvenix.com.br");

// The status vector holds the given code first and a fixed second code. The "unlisted, plain" case
// shows that this fixed second entry picks no row of the table.
std::shared_ptr<std::exception> ib(intptr_t code, const char *msg)
{
    return std::make_shared<EIBInterBaseError>(QString::fromUtf8(msg), std::vector<intptr_t>{code, 335544569});
}
std::shared_ptr<std::exception> ds(const QString &msg)
{
    return std::make_shared<EDatabaseError>(msg);
}
// A plain Exception, which is not a dataset error, so it is read only by its text.
std::shared_ptr<std::exception> other(const QString &msg)
{
    return std::make_shared<Exception>(msg);
}

// The expected text for a missing dataset field. The lines are broken with "\r" and the text ends
// with Site, so it only matches while the default web site is in use.
QString fieldNotFound(const QString &field, const QString &table)
{
    return "O Campo \"" + field + "\" não foi encontrado na tabela " + table
        + "!! \rAtualize a estrutura dos arquivos!!!\r"
          "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r"
          "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"GLYMOR\" pelo "
          "\"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site \""
        + Site + "\" - \"Downloads\".";
}
QString fieldTypeChanged(const QString &field)
{
    return "O Tipo do Campo \"" + field + "\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\r"
        "Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da "
        "Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela "
        "internet no site \""
        + Site + "\" - \"Downloads\".";
}
// This text keeps a trailing space after "Downloads\".", and ContactDetailsAreSettings checks for
// that same ending.
QString tableNotFound(const QString &table)
{
    return "A Tabela \"" + table + "\" não foi encontrada no banco de dados !! \r"
        "Atualize a estrutura dos arquivos!!!\r"
        "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r"
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"GLYMOR\" pelo "
        "atualizador automático ou pela internet no site \""
        + Site + "\" - \"Downloads\". ";
}
// Unlike fieldNotFound, the text for an unknown column names no table.
QString columnNotFound(const QString &column)
{
    return "O Campo \"" + column + "\" não foi encontrado na tabela !! \rAtualize a estrutura dos arquivos!!!\r"
        "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r"
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"GLYMOR\" através do "
        "módulo \"atualizador automático via internet\" ou pelo site \""
        + Site + "\" - \"Downloads\".";
}

// The name is streamed into every failed assertion, so a failing row can be told apart.
struct Case {
    const char *name;
    std::shared_ptr<std::exception> error;
    QString caption;
    MsgIcon icon;
    QString text;
};

// Every row but "3 exact key" expects this icon; that row expects Warning.
const MsgIcon I = MsgIcon::Information;

} // namespace

// Every status code of the database client's table, with and without the message appended.
TEST_F(AppExceptionTest, DatabaseClientCodesShowTheirText)
{
    // Some rows append the server text straight after their own text, with no separator (for
    // example "324" gives "...Ativaserver text"). Other rows leave it out.
    const char *m = "server text";
    const std::vector<Case> cases = {
        {"321", ib(335544321, m), A, I, "Expressão numérica inválida ou string truncada. Contate Suporte"},
        {"324", ib(335544324, m), A, I, "Endereço inválido para o Banco de dados. Conexão não está Ativaserver text"},
        {"346", ib(335544346, m), A, I, "Tabelas de Sistema Corrompidas"},
        {"363", ib(335544363, m), A, I, "Operação inválida. Transação inválida ou Nula. Reinicie o Computador "},
        {"375", ib(335544375, m), A, I,
         "O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi instalado\r(*) O "
         "Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server não está sendo ativado na "
         "inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo"},
        {"402", ib(335544402, m), A, I, "Internal ERROR. server text"},
        {"415", ib(335544415, m), A, I, "Internal ERROR. server text"},
        {"404", ib(335544404, m), A, I,
         "Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate OSKEN\rou email "
         "suporte@torvenix.com.br"},
        {"451", ib(335544451, m), A, I,
         "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por outro "
         "Usuário"},
        {"466", ib(335544466, m), A, I,
         "Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos"},
        {"472", ib(335544472, m), A, I,
         "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administradorserver text"},
        {"517", ib(335544517, m), A, I, "Exceção encontrata no banco de dados. server text"},
        {"531", ib(335544531, m), A, I, "Voce não pode entrar com um Registro NULO."},
        {"665", ib(335544665, "Key violation"), A, I, "Chave Primária já existente. Regitro não pode ser duplicado"},
        {"676", ib(335544676, m), A, I, "Falta de Memória no Servidor Interbase"},
        {"706", ib(335544706, m), A, I, "O Nome do Servidor não foi Encontrado server text"},
        {"721", ib(335544721, m), A, I, "O servidor de rede selecionado no Kelmorin não foi encontrado server text"},
        {"722", ib(335544722, m), A, I, "Erro na Conexão de Rede Local server text"},
        {"726", ib(335544726, m), A, I, "Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"},
        {"741", ib(335544741, m), A, I,
         "Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \rlocalidade "
         "selecionada ou tente mais tarde."},
        {"751", ib(335544751, m), A, I,
         "O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido"},
        {"753", ib(335544753, m), A, I, "Usuário Já Existente no Interbase"},
        {"754", ib(335544754, m), A, I, "Erro Adicionando Usuário"},
        {"755", ib(335544755, m), A, I, "Erro Modificando dados do Usuário"},
        {"756", ib(335544756, m), A, I, "Erro deletando Usuário do Servidor Interbase"},
        // Codes outside the table are read by the server's text.
        {"unlisted, table", ib(335544569, "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nFOO\nAt line 1"),
         E, I, tableNotFound("FOO")},
        {"unlisted, plain", ib(335544752, "something else"), A, I, "O seguinte erro ocorreu...\rErro:something else"},
    };
    // ASSERT_EQ leaves the whole test at the first row that shows no box or two boxes, so the next
    // lines never read boxes[0] from an empty list.
    for (const Case &c : cases) {
        boxes.clear();
        AppException(*c.error);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].caption, c.caption) << c.name;
        EXPECT_EQ(boxes[0].icon, c.icon) << c.name;
        EXPECT_EQ(boxes[0].text, c.text) << c.name;
    }
}

// The dataset rows, numbered as in their names. The cases show several things: matching ignores
// case. A field name with no closing quote runs to the end of the text. An exact "Key violation"
// gets a Warning box, while the same words with a period ("18") get a different text. Range errors
// turn PercPerda and PercConsumo into labels and keep other field names, and a name that holds
// "to" (Desconto) does not break the bounds. Any text that matches no row is shown as it is.
TEST_F(AppExceptionTest, DatasetErrorsShowTheirText)
{
    const std::vector<Case> cases = {
        {"1 field not found", ds("CdsCliente: Field 'BLOQMSG' not found"), E, I, fieldNotFound("BLOQMSG", "CdsCliente")},
        {"1 any case", ds("CDS: Field 'X' Not Found"), E, I, fieldNotFound("X", "CDS")},
        {"1 no closing quote", ds("CDS: Field 'VALOR not found"), E, I, fieldNotFound("VALOR not found", "CDS")},
        {"2 type", ds("CDS: Field 'VALOR' is not of the expected type"), E, I, fieldTypeChanged("VALOR")},
        {"3 exact key", ds("Key violation"), A, MsgIcon::Warning,
         "Não foi possível inserir este Registro. Violação de Chave!!"},
        {"4 master", ds("Master has detail records. Cannot delete or modify."), A, I,
         "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente "
         "novamente..."},
        {"5 date", ds("'31/02/2017' is not a valid date"), A, I, "Data inválida, favor redigitá-la."},
        {"6 required", ds("Field 'NOME' must have a value"), A, I, "O Campo 'NOME' deve ser preenchido!!"},
        {"7 locked", ds("Record locked by another user. Table: X"), A, I,
         "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais tarde."},
        {"8 deleted", ds("Record/Key deleted"), A, I, "Este registro foi excluído por outro usuário!!"},
        {"9 value required", ds("Field value required. Field: NOME"), A, I, "O Campo NOME deve ser preenchido!!"},
        {"10 closed", ds("Cannot perform this operation on a closed dataset"), A, I,
         "Um Arquivo utilizado por esta janela não está Aberto!!"},
        {"11 printer", ds("There is no default printer currently selected"), A, I,
         "ATENÇÃO! Não existe impressora instala ou definida como padrão."},
        {"12 table", ds("Table does not exist. File: C:\\DADOS\\X.DB"), A, I, "O Arquivo não existe. -> C:\\DADOS\\X.DB"},
        {"13 edit mode", ds("CDS: Dataset not in edit or insert mode"), A, I,
         "O Arquivo não está em modo edição ou inserção!!"},
        {"14 focus", ds("Cannot focus a disabled or invisible window"), A, I,
         "Não é possível focar uma janela invisível ou inexistente!!"},
        {"15 empty", ds("CDS: Cannot perform this operation on an empty dataset"), A, I,
         "Operação inválida em uma tabela vazia!!"},
        {"16 circular", ds("Circular datalinks are not allowed"), A, I, "Ocorreu um Circular Datalink!!"},
        {"17 float", ds("'1,2,3' is not a valid floating point value"), A, I, "Número inválido favor redigitá-lo!"},
        {"18 key contained", ds("Key violation."), A, I, "Violação de chave primária! Código já existe! Verifique! \rKey violation."},
        {"19 input", ds("Invalid input value.  Use escape key to abandon changes"), A, I,
         "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior"},
        {"20 range", ds("150 is not a valid value for field 'PercPerda'. The allowed range is 0 to 100"), A, I,
         "O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar entre  <0>  e  "
         "<100%>"},
        {"20 consumo", ds("-1 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 99,5"), A, I,
         "O Valor Informado de: <-1%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar entre  <0>  "
         "e  <99,5%>"},
        {"20 field holding 'to'", ds("12 is not a valid value for field 'Desconto'. The allowed range is 1 to 10"), A,
         I, "O Valor Informado de: <12%> é Inválido!!  O Valor do Campo  <Desconto>  deve estar entre  <1>  e  <10%>"},
        {"22 other", ds("Something odd"), A, I, "Something odd"},
    };
    // The same check as the loop above: exactly one box per row, with the expected caption, icon
    // and text.
    for (const Case &c : cases) {
        boxes.clear();
        AppException(*c.error);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].caption, c.caption) << c.name;
        EXPECT_EQ(boxes[0].icon, c.icon) << c.name;
        EXPECT_EQ(boxes[0].text, c.text) << c.name;
    }
}

// Failures that are not dataset errors are read by their text. The name of a missing table or
// column is the line after its marker, in any case. An EConvertError gets its own prefix, and
// anything else, an empty message included, gets the generic prefix.
TEST_F(AppExceptionTest, OtherErrorsAreReadByTheServerText)
{
    // 25000 characters, more than the 19999 that the column message keeps (see "column cut").
    const QString longName(25000, QLatin1Char('X'));
    const std::vector<Case> cases = {
        {"table", other("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nCONPLA_TCE\nAt line 1, column 15"), E,
         I, tableNotFound("CONPLA_TCE")},
        {"table at the end", other("TABLE UNKNOWN\nLOGO"), E, I, tableNotFound("LOGO")},
        {"column", other("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nA.CODIGO_TCE\nAt line 1, column 8"),
         E, I, columnNotFound("A.CODIGO_TCE")},
        {"column cut", other("Column unknown\n" + longName), E, I, columnNotFound(longName.left(19999))},
        {"conversion", std::make_shared<EConvertError>("'12a' is not a valid integer value"), A, I,
         "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro "
         "Ocorreu:'12a' is not a valid integer value"},
        {"anything", std::make_shared<std::runtime_error>("disk full"), A, I, "O seguinte erro ocorreu...\rErro:disk full"},
        {"empty", other(QString()), A, I, "O seguinte erro ocorreu...\rErro:"},
    };
    // Same one-box check, this time for failures matched only by their text.
    for (const Case &c : cases) {
        boxes.clear();
        AppException(*c.error);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].caption, c.caption) << c.name;
        EXPECT_EQ(boxes[0].icon, c.icon) << c.name;
        EXPECT_EQ(boxes[0].text, c.text) << c.name;
    }
}

// An empty dataset message, an access violation while no debugger is reported, and EAbort show
// nothing. EAbort stays silent whether it goes through AppException or through
// HandleApplicationException.
TEST_F(AppExceptionTest, SilentCases)
{
    AppException(EDatabaseError(QString()));
    AppException(EAccessViolation("Access violation at address 00000000"));
    // A failure already told where it was raised.
    AppException(EAbort("já informado"));
    HandleApplicationException(EAbort("já informado"));
    EXPECT_TRUE(boxes.empty());

    // Once a debugger is reported, the access violation shows its fixed text with the failure's
    // own text appended after a blank line.
    SetDebuggerCheck([] { return true; });
    AppException(EAccessViolation("Access violation at address 00000000"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, A);
    EXPECT_EQ(boxes[0].text,
              "Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo que você está "
              "operando\r e contate seu representante...\r\rAccess violation at address 00000000");
}

// A connection failure shows its prefix joined straight to the failure's text. Each matching
// failure calls the reconnector once, after its box is closed.
TEST_F(AppExceptionTest, ConnectionFailureReopensTheMainConnection)
{
    // The driver's text for a lost network request. It matches in any case, as the lowercase
    // dataset row below shows.
    const QString net = "Unable to complete network request to host \"srv01\".\nError reading data from the connection.";
    const QString shown = "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + net;

    // Before the data module exists: the message only.
    AppException(Exception(net));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, shown);

    countReconnections();
    boxes.clear();
    AppException(Exception(net));                              // driver text
    AppException(EDatabaseError("unable to complete the request")); // dataset row, any case
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, shown);
    EXPECT_EQ(boxes[1].text, QString("FALHA DE CONEXÃO. TENTE NOVAMENTE!!unable to complete the request"));
    EXPECT_EQ(reconnections, 2);

    // The client's network code keeps its own text and reopens too.
    boxes.clear();
    // Here the first code of the vector picks the table row, so the box keeps that row's text with
    // the server text appended, and the connection is still reopened.
    AppException(EIBInterBaseError(net, {335544721, 335544726}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "O servidor de rede selecionado no Kelmorin não foi encontrado " + net);
    EXPECT_EQ(reconnections, 3);

    // An attachment the server lost or shut down is reopened too; other errors are not.
    AppException(EIBInterBaseError("connection lost to database", {335544741}));
    AppException(EIBInterBaseError("connection shutdown", {335544856}));
    AppException(EIBInterBaseError("violation of PRIMARY or UNIQUE KEY constraint", {335544665}));
    AppException(Exception("connection shutdown"));
    EXPECT_EQ(reconnections, 5);

    // The reconnection is made once the box is closed.
    std::vector<QString> order;
    // Both seams are replaced for this check only; TearDown still restores the handler saved in
    // SetUp.
    SetMessageHandler([&](const MessageRequest &) { order.push_back("box"); return mbOK; });
    SetMainConnectionReconnector([&] { order.push_back("reconnect"); });
    AppException(Exception(net));
    EXPECT_EQ(order, (std::vector<QString>{"box", "reconnect"}));
}

// The reconnector throws a network failure of its own. AppException must catch it: the first box
// is the original failure and the second is the reconnection failure, read through its first code.
// The second failure does not trigger another attempt (attempts stays 1).
TEST_F(AppExceptionTest, FailedReconnectionIsShownOnceAndTheProgramGoesOn)
{
    int attempts = 0;
    SetMainConnectionReconnector([&] {
        ++attempts;
        throw EIBInterBaseError("Unable to complete network request to host \"srv01\".", {335544721, 335544722});
    });
    EXPECT_NO_THROW(AppException(Exception("unable to complete network request")));
    EXPECT_EQ(attempts, 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text,
              "O servidor de rede selecionado no Kelmorin não foi encontrado Unable to complete network request to host "
              "\"srv01\".");
}

// The web site and the support e-mail come from settings. The site ends the table message and the
// e-mail ends the corruption text of the client table. Clearing the site brings back the default.
TEST_F(AppExceptionTest, ContactDetailsAreSettings)
{
    SetMakerWebSite("www.exemplo.com.br");
    SetSupportEmail("ajuda@exemplo.com.br");
    AppException(Exception("Table unknown\nFOO"));
    AppException(EIBInterBaseError("corrupt", {335544404}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.contains("pela internet no site \"www.exemplo.com.br\" - \"Downloads\". "));
    EXPECT_TRUE(boxes[1].text.endsWith("\rou email ajuda@exemplo.com.br"));

    SetMakerWebSite(QString());
    EXPECT_EQ(MakerWebSite(), Site);
}

// AppException is installed as the hook that HandleApplicationException calls. The old hook is put
// back before the assertions, so a failing ASSERT cannot leave it installed.
TEST_F(AppExceptionTest, InstalledHookTurnsEscapedExceptionsIntoMessages)
{
    ExceptionHook old = SetExceptionHook(AppException);
    HandleApplicationException(EDatabaseError("Record/Key deleted"));
    SetExceptionHook(old);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString("Este registro foi excluído por outro usuário!!"));
}

// Failures raised by the dataset layer itself reach the matching rows.
TEST_F(AppExceptionTest, DatasetLayerFailures)
{
    // A dataset named CdsCliente, so that the field-not-found text names it as the table. It has a
    // String field of size 4 and a SmallInt field.
    db::DataSet cds(QStringLiteral("CdsCliente"));
    cds.SetFieldDefs({{"MEXER", db::FieldType::String, 4}, {"VIEM", db::FieldType::SmallInt}});
    // Runs the action, which must throw, and hands the failure to AppException. If nothing is
    // thrown, ADD_FAILURE records it and the test goes on.
    const auto handled = [&](auto &&action) {
        try {
            action();
        } catch (const std::exception &e) {
            AppException(e);
            return;
        }
        ADD_FAILURE() << "no error";
    };
    // Called before CreateDataSet, so the dataset is still closed (boxes[0]).
    handled([&] { cds.First(); });
    cds.CreateDataSet();
    handled([&] { cds.FieldByName("BLOQMSG"); });
    // No Append or Edit has been made yet, so the dataset is not in edit or insert mode
    // (boxes[2]).
    handled([&] { cds.FieldByName("MEXER").SetAsString("2017"); });
    cds.Append();
    // 40000 is out of the SmallInt range. The range row keeps the raw field name VIEM and shows
    // the bounds -32768 and 32767.
    handled([&] { cds.FieldByName("VIEM").SetAsString("40000"); });
    // Text that is not a number reaches the conversion row.
    handled([&] { cds.FieldByName("VIEM").SetAsString("12a"); });

    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, QString("Um Arquivo utilizado por esta janela não está Aberto!!"));
    EXPECT_EQ(boxes[1].text, fieldNotFound("BLOQMSG", "CdsCliente"));
    EXPECT_EQ(boxes[2].text, QString("O Arquivo não está em modo edição ou inserção!!"));
    EXPECT_EQ(boxes[3].text, QString("O Valor Informado de: <40000%> é Inválido!!  O Valor do Campo  <VIEM>  deve "
                                     "estar entre  <-32768>  e  <32767%>"));
    EXPECT_TRUE(boxes[4].text.startsWith("Data ou Número Inválido.")) << boxes[4].text.toStdString();
}

// Real failures of a fixture database.
class AppExceptionDbTest : public AppExceptionTest {
protected:
    // Google Test builds the fixture again for each test, so every test gets its own fixture
    // database.
    testsupport::FixtureDb fixture;

    // Runs the query and hands its failure to the handler.
    void fail(db::Connection &c, const QString &sql)
    {
        try {
            c.OpenCursor(sql)->Fetch();
        } catch (const std::exception &e) {
            AppException(e);
            return;
        }
        ADD_FAILURE() << "no error from " << sql.toStdString();
    }
};

TEST_F(AppExceptionDbTest, MissingTableAndColumnShowTheStructuralMessages)
{
    fail(fixture.connection(), "SELECT * FROM CONPLA_TCE_2099");
    // The expected message names only CODIGO_TCE, the column the table lacks; CGC exists.
    fail(fixture.connection(), "SELECT CGC, CODIGO_TCE FROM CADCLI");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, E);
    EXPECT_EQ(boxes[0].text, tableNotFound("CONPLA_TCE_2099"));
    EXPECT_EQ(boxes[1].caption, E);
    EXPECT_EQ(boxes[1].text, columnNotFound("CODIGO_TCE"));
}

TEST_F(AppExceptionDbTest, TextTheCodePageCannotHoldSaysSo)
{
    // A UTF8 column holding a letter Windows-1252 lacks ("Łódź", written as
    // its UTF-8 bytes), read through the program's WIN1252 connection.
    fixture.connection().ExecSQL("CREATE TABLE TEXTO_UTF8 (NOME VARCHAR(20) CHARACTER SET UTF8)");
    fixture.connection().ExecSQL("INSERT INTO TEXTO_UTF8 (NOME) "
                                 "VALUES (CAST(x'C581C3B3647AC5BA' AS VARCHAR(20) CHARACTER SET UTF8))");

    // The failure shows the code-page text first and keeps the server's detail after it.
    fail(fixture.connection(), "SELECT NOME FROM TEXTO_UTF8");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, A);
    EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8(
        "Um texto do banco de dados tem caractere que não pode ser convertido para a página de código "
        "Windows-1252 (WIN1252)")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains("Cannot transliterate")) << boxes[0].text.toStdString();  // the detail
}

TEST_F(AppExceptionDbTest, DroppedConnectionIsReopened)
{
    // BeforeConnect gives the connection the fixture's parameters on each connect, and located
    // counts the connects. It is 1 after the first query and 2 once the reconnector has reopened
    // the connection.
    db::Connection conexao;
    int located = 0;
    conexao.BeforeConnect = [&](db::Connection &c) {
        ++located;
        c.SetParams(fixture.params());
    };
    // The reconnector that AppException calls now reopens conexao.
    SetMainConnectionReconnector(ReconnectorFor(conexao));
    conexao.OpenCursor("SELECT 1 FROM RDB$DATABASE")->Fetch();

    // The server drops the attachment (as an administrator or a restart does).
    fixture.connection().ExecSQL("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    // The dropped attachment fails with "connection shutdown", which gets the generic box and a
    // reconnection.
    fail(conexao, "SELECT CGC FROM CADCLI");

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, A);
    EXPECT_TRUE(boxes[0].text.startsWith("O seguinte erro ocorreu...\rErro:connection shutdown"))
        << boxes[0].text.toStdString();
    EXPECT_EQ(located, 2);
    // The reopened connection answers the same query without error.
    EXPECT_NO_THROW(conexao.OpenCursor("SELECT CGC FROM CADCLI")->Fetch());
}
