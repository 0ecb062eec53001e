/*
 * Turns any exception that reaches the global handler into a Portuguese message box, choosing the
 * text first by the exception's class and then by matching fixed English phrases inside its
 * message. Database-client errors go through a table of status codes and then through the server's
 * texts. Dataset errors go through the dataset layer's texts, and everything else through the
 * server texts with a generic fallback box. A lost connection also triggers one reopening of the
 * main connection through a function the data module registers, guarded so an error raised while
 * reopening cannot start another attempt. The structural-error helpers build four-line messages
 * pointing the user to the database update tools.
 */
#include "AppException.h"
#include "Funcoes.h"
#include "AppSettings.h"
#include "Debugger.h"
#include "MessageSeam.h"
#include "db/Exceptions.h"
#include "db/Firebird.h"

#include <QHash>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString kAtualize = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString kComoAtualizar = QStringLiteral(
    "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");

// Status codes of an attachment that the server has shut down or lost.
constexpr intptr_t kConnectionShutdown = 335544856;
// Either of these two codes in the status vector makes AppException reopen the connection even
// when the message text does not mention the failure.
constexpr intptr_t kConnectionLost = 335544741;

// Function-local static, so the reconnector exists before any caller uses it whatever the static
// initialisation order; it starts empty, and reconnect does nothing while it is empty.
MainConnectionReconnector &reconnector()
{
    static MainConnectionReconnector r;
    return r;
}

// Prefers the application's own Exception message, already a QString, over what(), which is
// decoded as UTF-8.
QString messageOf(const std::exception &e)
{
    if (const auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}

void info(const QString &text)
{
    ShowMessage(kAtencao, text, MsgIcon::Information);
}

// Expects at least four lines: the first three are joined by carriage returns and the fourth
// follows a blank line; every caller here passes exactly four. Carriage returns are the line
// breaks every message in this file uses.
void structural(const QStringList &lines)
{
    // An empty line stands between the third line and the last.
    ShowMessage(kEstrutura, lines.mid(0, 3).join(QLatin1Char('\r')) + QStringLiteral("\r\r") + lines.at(3),
                MsgIcon::Information);
}

// The table named is whatever fieldNameAndTable found before the colon, so it can be a component
// name rather than a database table.
void fieldNotFound(const QString &field, const QString &table)
{
    structural({QStringLiteral("O Campo \"") + field + QStringLiteral("\" não foi encontrado na tabela ") + table
                    + QStringLiteral("!! "),
                kAtualize, kComoAtualizar,
                QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                               "\"GLYMOR\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site \"")
                    + MakerWebSite() + QStringLiteral("\" - \"Downloads\".")});
}

void fieldTypeChanged(const QString &field)
{
    structural({QStringLiteral("O Tipo do Campo \"") + field + QStringLiteral("\" foi modificado !!  "), kAtualize,
                QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                               "\"Correção da Estrutura\"!!!"),
                QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" "
                               "pela internet no site \"")
                    + MakerWebSite() + QStringLiteral("\" - \"Downloads\".")});
}

void tableNotFound(const QString &table)
{
    structural({QStringLiteral("A Tabela \"") + table + QStringLiteral("\" não foi encontrada no banco de dados !! "),
                kAtualize, kComoAtualizar,
                QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                               "\"GLYMOR\" pelo atualizador automático ou pela internet no site \"")
                    + MakerWebSite() + QStringLiteral("\" - \"Downloads\". ")});
}

void columnNotFound(const QString &column)
{
    structural({QStringLiteral("O Campo \"") + column + QStringLiteral("\" não foi encontrado na tabela !! "),
                kAtualize, kComoAtualizar,
                QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                               "\"GLYMOR\" através do módulo \"atualizador automático via internet\" ou pelo site \"")
                    + MakerWebSite() + QStringLiteral("\" - \"Downloads\".")});
}

// Closes and opens the main connection after a network failure. A failure
// while reopening is shown like any other error, without a second attempt.
void reconnect()
{
    // Set for the length of a reopening by the Guard below: an exception inside the reconnector
    // goes to AppException, which can call reconnect again, and this flag makes that nested call
    // return at once.
    static bool reconnecting = false;
    if (!reconnector() || reconnecting)
        return;
    // The destructor clears the flag on every way out of the function, including when AppException
    // itself throws.
    struct Guard {
        Guard() { reconnecting = true; }
        ~Guard() { reconnecting = false; }
    } guard;
    try {
        // A copy is called, so a SetMainConnectionReconnector call made during the reopening
        // cannot destroy the function while it runs.
        MainConnectionReconnector r = reconnector();
        r();
    } catch (const std::exception &e) {
        AppException(e);
    }
}

// The failure box comes first and the reopening after it, so any second box from a failed
// reopening follows the user's notice of the lost connection.
void connectionFailure(const QString &msg)
{
    info(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + msg);
    reconnect();
}

// A text of the database that the connection's code page cannot hold: the
// server reports it as a string truncation, which names nothing useful.
constexpr intptr_t kTransliteracao = 335544565;

// The texts the database client's status codes select; true when the code is listed.
bool TrataErroIB(const EIBInterBaseError &e)
{
    // Checked with hasCode before the table lookup, which uses only IBErrorCode, and given its own
    // text ending with the server's message.
    if (e.hasCode(kTransliteracao)) {
        info(QStringLiteral("Um texto do banco de dados tem caractere que não pode ser convertido para a página de "
                            "código Windows-1252 (WIN1252) usada pelo sistema.\rCorrija o texto no módulo em que "
                            "foi cadastrado e gere novamente.\r\rErro: ")
             + e.Message());
        return true;
    }
    struct Entry {
        QString text;
        bool appendMessage;
    };
    // Built once on first use; each code maps to its Portuguese text and to whether the server's
    // message is appended. A code absent from the table makes the function return false, so
    // AppException falls back to reading the message text.
    static const QHash<intptr_t, Entry> table = {
        {335544321, {QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte"), false}},
        {335544324, {QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa"), true}},
        {335544346, {QStringLiteral("Tabelas de Sistema Corrompidas"), false}},
        {335544363,
         {QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador "), false}},
        {335544375,
         {QStringLiteral("O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi "
                         "instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase "
                         "Server não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o "
                         "serviço INTERBASE SERVER está ativo"),
          false}},
        {335544402, {QStringLiteral("Internal ERROR. "), true}},
        {335544415, {QStringLiteral("Internal ERROR. "), true}},
        {335544404, {QString(), false}}, // needs the support e-mail of the moment
        {335544451,
         {QStringLiteral("A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo "
                         "atualizado por outro Usuário"),
          false}},
        {335544466,
         {QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não "
                         "foram excluídos"),
          false}},
        {335544472,
         {QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador"), true}},
        {335544517, {QStringLiteral("Exceção encontrata no banco de dados. "), true}},
        {335544531, {QStringLiteral("Voce não pode entrar com um Registro NULO."), false}},
        {335544665, {QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"), false}},
        {335544676, {QStringLiteral("Falta de Memória no Servidor Interbase"), false}},
        {335544706, {QStringLiteral("O Nome do Servidor não foi Encontrado "), true}},
        {335544721, {QStringLiteral("O servidor de rede selecionado no Kelmorin não foi encontrado "), true}},
        {335544722, {QStringLiteral("Erro na Conexão de Rede Local "), true}},
        {335544726, {QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"), false}},
        {335544741,
         {QStringLiteral("Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
                         "\rlocalidade selecionada ou tente mais tarde."),
          false}},
        {335544751,
         {QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido"), false}},
        {335544753, {QStringLiteral("Usuário Já Existente no Interbase"), false}},
        {335544754, {QStringLiteral("Erro Adicionando Usuário"), false}},
        {335544755, {QStringLiteral("Erro Modificando dados do Usuário"), false}},
        {335544756, {QStringLiteral("Erro deletando Usuário do Servidor Interbase"), false}},
    };
    const auto it = table.constFind(e.IBErrorCode());
    if (it == table.constEnd())
        return false;
    QString text = it->text;
    // This entry's text is built here rather than in the static table, so an address set later
    // through SetSupportEmail is the one shown.
    if (e.IBErrorCode() == 335544404)
        text = QStringLiteral("Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate "
                              "OSKEN\rou email ")
            + SupportEmail();
    // Appended directly with no separator, so the text runs straight into whatever the table entry
    // ends with.
    if (it->appendMessage)
        text += e.Message();
    info(text);
    return true;
}

// Component name, colon, blank, "Field", blank, quoted field name, ...:
// the table is the text before the colon, the field the bare name.
void fieldNameAndTable(const QString &msg, QString &field, QString &table)
{
    // Example: for "CDS: Field 'NOME' not found", p is 5, table is the first 3 characters "CDS",
    // start is 12 and end is the closing apostrophe, which gives "NOME".
    const int p = msg.indexOf(QLatin1String("Field"));
    table = msg.left(qMax(0, p - 2));
    const int start = p + 7; // after "Field " and the apostrophe
    const int end = msg.indexOf(QLatin1Char('\''), start);
    field = end < 0 ? msg.mid(start) : msg.mid(start, end - start);
}

// "<value> is not a valid value for field '<field>'. The allowed range is <lo> to <hi>"
QString rangeMessage(const QString &msg)
{
    const int p = msg.indexOf(QLatin1String("is not a valid value for field"));
    const int q = msg.indexOf(QLatin1String("The allowed range is"));
    // The bounds' separator is looked for after the range phrase, so a field
    // name holding "to" (Desconto, Custo) does not cut the bounds short.
    const int r = msg.indexOf(QLatin1String("to"), q < 0 ? 0 : q + 20);
    const QString value = msg.left(p).trimmed();
    // 32 skips the 30-character phrase, a blank and the opening apostrophe; 35 also drops the
    // closing apostrophe, the period and the blank before "The". Example: "150 is not a valid
    // value for field 'PercPerda'. The allowed range is 0 to 100" gives p 4 and q 48, so the field
    // is 9 characters, "PercPerda". The lower bound starts at 68 and takes 3 characters, trimmed
    // to "0", and the upper is "100".
    QString field = msg.mid(p + 32, qMax(0, q - p - 35)).trimmed();
    const QString lower = q < 0 || r < 0 ? QString() : msg.mid(q + 20, qMax(0, r - q - 20)).trimmed();
    const QString upper = r < 0 ? QString() : msg.mid(r + 2).trimmed();
    // Only these two field names get a readable label; every other name is shown as it stands.
    if (field == QLatin1String("PercConsumo"))
        field = QStringLiteral("Percentual de Consumo");
    else if (field == QLatin1String("PercPerda"))
        field = QStringLiteral("Percentual da Perda");
    // The value and the upper bound are both followed by a percent sign, whatever the field.
    return QStringLiteral("O Valor Informado de: <") + value + QStringLiteral("%> é Inválido!!  O Valor do Campo  <")
        + field + QStringLiteral(">  deve estar entre  <") + lower + QStringLiteral(">  e  <") + upper
        + QStringLiteral("%>");
}

// Errors of the dataset layer, recognised by the class library's texts.
void datasetError(const QString &msg)
{
    // has matches case-sensitively on the original text and hasUp case-insensitively on the
    // upper-cased copy; the branches are tried in order and the first match wins.
    const QString up = Upper(msg);
    const auto has = [&](const char *s) { return msg.contains(QLatin1String(s)); };
    const auto hasUp = [&](const char *s) { return up.contains(QLatin1String(s)); };

    if (has("Field") && hasUp("NOT FOUND")) {
        QString field, table;
        fieldNameAndTable(msg, field, table);
        fieldNotFound(field, table);
    } else if (has("Field") && hasUp("IS NOT OF THE EXPECTED TYPE")) {
        QString field, table;
        fieldNameAndTable(msg, field, table);
        fieldTypeChanged(field);
    } else if (msg == QLatin1String("Key violation")) {
        ShowMessage(kAtencao, QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"),
                    MsgIcon::Warning);
    } else if (msg == QLatin1String("Master has detail records. Cannot delete or modify.")) {
        info(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                            "cadastro(s).\r\rVerifique e tente novamente..."));
    } else if (has("a valid date")) {
        info(QStringLiteral("Data inválida, favor redigitá-la."));
    } else if (has("must have a value")) {
        // "Field 'NAME' must have a value": from the 7th character to two before "must".
        const int m = msg.indexOf(QLatin1String("must"));
        info(QStringLiteral("O Campo ") + msg.mid(6, qMax(0, m - 7)) + QStringLiteral(" deve ser preenchido!!"));
    } else if (has("Record locked by another user")) {
        info(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou "
                            "tente mais tarde."));
    } else if (msg == QLatin1String("Record/Key deleted")) {
        info(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    } else if (has("Field value required")) {
        // 1-based position of "Field:" (0 when absent); the name starts 7 after it.
        const int p = msg.indexOf(QLatin1String("Field:")) + 1;
        info(QStringLiteral("O Campo ") + msg.mid(p + 6, p + 27) + QStringLiteral(" deve ser preenchido!!"));
    } else if (msg == QLatin1String("Cannot perform this operation on a closed dataset")) {
        info(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
    } else if (has("There is no default printer currently selected")) {
        info(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    } else if (has("Table does not exist")) {
        // p is one past the match, so mid(p + 5) starts after "File:" and one more character,
        // normally the blank before the name.
        const int p = msg.indexOf(QLatin1String("File:")) + 1;
        info(QStringLiteral("O Arquivo não existe. -> ") + msg.mid(p + 5));
    } else if (has("Dataset not in edit or insert mode")) {
        info(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    } else if (has("Cannot focus a disable")) {
        info(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    } else if (has("empty dataset")) {
        info(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    } else if (has("Circular datalinks are not")) {
        info(QStringLiteral("Ocorreu um Circular Datalink!!"));
    } else if (has("is not a valid floating point")) {
        info(QStringLiteral("Número inválido favor redigitá-lo!"));
    } else if (has("Key violation")) {
        info(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + msg);
    } else if (has("Invalid input value.")) {
        info(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o "
                            "conteúdo anterior"));
    } else if (has("is not a valid value for field")) {
        info(rangeMessage(msg));
    } else if (hasUp("UNABLE TO COMPLETE")) {
        // A connection failure reported through the dataset layer also shows its message and
        // reopens the main connection.
        connectionFailure(msg);
    } else if (!msg.isEmpty()) {
        // An empty message shows no box at all.
        info(msg);
    }
}

// Errors of the database client and everything else, recognised by the texts
// of the database server.
// True when it reopened the main connection.
bool driverError(const QString &msg)
{
    // Tried in order: unknown table, unknown column, lost connection, and otherwise a generic box
    // with the raw message.
    const QString up = Upper(msg);
    // The name follows the match on the next line.
    const auto nextLine = [&](int from, int maxLength) {
        const int end = msg.indexOf(QLatin1Char('\n'), from);
        const int len = end < 0 ? int(msg.size()) - from : end - from;
        return msg.mid(from, qMin(len, maxLength));
    };
    if (const int p = up.indexOf(QLatin1String("TABLE UNKNOWN")); p >= 0) {
        // 14 skips "TABLE UNKNOWN" and one separator character; the name runs to the end of that
        // line.
        tableNotFound(nextLine(p + 14, int(msg.size())));
    } else if (up.contains(QLatin1String("COLUMN UNKNOWN"))) {
        // 8 skips "UNKNOWN" and one separator; the name stops at the newline and is capped at
        // 19999 characters.
        columnNotFound(nextLine(up.indexOf(QLatin1String("UNKNOWN")) + 8, 19999));
    } else if (up.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        connectionFailure(msg);
        // Only this branch reports a reopening, which keeps AppException from reconnecting a
        // second time.
        return true;
    } else {
        info(QStringLiteral("O seguinte erro ocorreu...\rErro:") + msg);
    }
    return false;
}

} // namespace

// Moves the current reconnector out before installing the new one, so passing nullptr just clears
// it and the caller gets back whatever was set.
MainConnectionReconnector SetMainConnectionReconnector(MainConnectionReconnector r)
{
    MainConnectionReconnector old = std::move(reconnector());
    reconnector() = std::move(r);
    return old;
}

void AppException(const std::exception &E)
{
    if (dynamic_cast<const EAbort *>(&E))
        return;  // its message was shown where it was raised
    const QString msg = messageOf(E);
    // Short-circuit: driverError runs only when TrataErroIB has no entry for the code, so a listed
    // code never gets a second box. Example: kConnectionLost is listed, so TrataErroIB shows its
    // text and reconnected stays false; hasCode then still triggers reconnect.
    if (const auto *ib = dynamic_cast<const EIBInterBaseError *>(&E)) {
        // The database layer raises this class for every failure, the server's
        // own texts included: a code outside the table is read by its text.
        const bool reconnected = !TrataErroIB(*ib) && driverError(msg);
        // A lost attachment stays lost until the connection is reopened.
        if (!reconnected
            && (Upper(msg).contains(QLatin1String("UNABLE TO COMPLETE")) || ib->hasCode(kConnectionShutdown)
                || ib->hasCode(kConnectionLost)))
            reconnect();
    } else if (dynamic_cast<const EDatabaseError *>(&E)) {
        // Here a reopening happens only through the "UNABLE TO COMPLETE" branch inside
        // datasetError.
        datasetError(msg);
    } else if (dynamic_cast<const EConvertError *>(&E)) {
        info(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                            "permitida! O seguinte Erro Ocorreu:")
             + msg);
    } else if (dynamic_cast<const EAccessViolation *>(&E)) {
        // Without an attached debugger an access violation is swallowed and shows nothing.
        if (DebuggerAttached())
            info(QStringLiteral("Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o "
                                "módulo que você está operando\r e contate seu representante...\r\r")
                 + msg);
    } else {
        // Any other class goes through the server-text matching, so at worst its message still
        // reaches the user in the generic box.
        driverError(msg);
    }
}

// Captures the connection by reference, so the connection must outlive the returned function;
// Close before Open drops a lost attachment before a new one is made.
MainConnectionReconnector ReconnectorFor(db::Connection &connection)
{
    return [&connection] {
        connection.Close();
        connection.Open();
    };
}
