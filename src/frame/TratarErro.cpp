/*
 * Turns a database error text into message boxes for the user. Tratar_Erro upper-cases the text
 * and tests it against each known pattern in turn. Every pattern that matches shows its own box,
 * so one text can show several, and a text that matches none gets a generic box. Two cases read
 * the year's database through a short-lived ProductDb connection: a parameter check for a detail
 * key violation, and the lock record of a blocked database. Tratar_Erro always returns true.
 */
#include "TratarErro.h"
#include "AppTermination.h"
#include "MessageSeam.h"
#include "IniFile.h"
#include "Localizacao.h"
#include "db/Exceptions.h"
#include "db/Firebird.h"

#include <QCoreApplication>
#include "Funcoes.h"
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Lets paint and timer events through before each modal box.
int show(const QString &caption, const QString &text, MsgIcon icon)
{
    // Without an application object, the box is shown with no event processing first.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    return ShowMessage(caption, text, icon);
}

void erro(const QString &text)
{
    show(QStringLiteral("Erro"), text, MsgIcon::Error);
}

// A line feed and the text from `i` up to and including the next double quote
// (a constraint name and its closing quote).
QString RETORNA(const QString &Msg, int i)
{
    // For example, for a message containing constraint "FK_ITEM" on, with i at the F of FK_ITEM,
    // the result is a line feed, then FK_ITEM and its closing quote. Without a later quote, the
    // rest of the text is taken.
    const int q = Msg.indexOf(QLatin1Char('"'), i);
    return QStringLiteral("\n") + (q < 0 ? Msg.mid(i) : Msg.mid(i, q - i + 1));
}

// A connection of its own to the year's product database, the same file as
// the main connection; closed when it goes.
class ProductDb {
public:
    ProductDb()
    {
        const TIniFile ini(ZorvIniFile());
        const QString ano = ini.ReadString(QStringLiteral("ZORV"), QStringLiteral("Ano"), QString());
        const QString dll = ini.ReadString(QStringLiteral("ZORV"), QStringLiteral("DLL"), QString());
        db::ConnectionParams p;
        // The file name is the "B" location plus a name built from the INI's Ano value, so each
        // new connection follows the year currently in the INI.
        p.database = CaminhoDB(QStringLiteral("B")) + QStringLiteral("ZORV") + ano + QStringLiteral(".FDB");
        p.clientLibrary = VendorLibrary(dll);
        m_conn.SetParams(p);
        // The connection is opened in the constructor, so a connection failure surfaces at
        // construction, inside the callers' try blocks.
        m_conn.Open();
    }

    // The named columns of the first row as text; nothing when there is no row.
    std::optional<QStringList> firstRow(const QString &sql, const QStringList &columns)
    {
        std::unique_ptr<db::Cursor> cur = m_conn.OpenCursor(sql);
        std::vector<int> index;
        // Every column is looked up before the first fetch, so a column that is not in the result
        // fails even when the query returns no rows.
        for (const QString &c : columns) {
            const auto &defs = cur->Fields();
            const auto it = std::find_if(defs.begin(), defs.end(),
                                         [&](const db::FieldDef &d) { return d.name.compare(c, Qt::CaseInsensitive) == 0; });
            if (it == defs.end())
                throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(c));
            index.push_back(int(it - defs.begin()));
        }
        if (!cur->Fetch())
            return std::nullopt;
        QStringList values;
        // Values come back in the order of columns, not in the order of the query's select list.
        for (int i : index)
            values << cur->Get(i).toString();
        cur->Close();
        return values;
    }

private:
    db::Connection m_conn;
};

bool receitaDetalhe(const QString &Msg)
{
    // %1 is replaced by a fixed parameter name below; only the VALOR column of the first row is
    // read.
    const QString sql = QStringLiteral("SELECT A.* FROM CONFIG_ZORV A WHERE A.modulo = 'CONTAS' AND A.parametro = '%1' ");
    try {
        ProductDb base;
        const auto receita = base.firstRow(sql.arg(QLatin1String("RECEITA_DETALHE")), {QStringLiteral("VALOR")});
        const auto desconto = base.firstRow(sql.arg(QLatin1String("CTA_PAG_DESCO")), {QStringLiteral("VALOR")});
        // A missing parameter row, or any exception while reading, leaves this case unmatched, and
        // the generic box is shown instead.
        if (!receita || !desconto)
            return false;
        // The explanation is shown only when at least one of the two trimmed values is "N"; when
        // both differ from "N", this case stays unmatched.
        if (receita->at(0).trimmed() != QLatin1String("N") && desconto->at(0).trimmed() != QLatin1String("N"))
            return false;
    } catch (const std::exception &) {
        return false;
    }
    show(QStringLiteral("Atenção"),
         QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\rConforme "
                        "parametrizado, o sistema está controlando o saldo financeiro do desconto pelo Detalhamento da "
                        "Ficha de Receita. \r\rVerifique se existe Detalhamento da Conta Corrente igual o Detalhamento "
                        "da Ficha de Receita. \r\rOBS: Esta verificação ocorre independente do Detalhamento da Conta "
                        "Corrente possuir data de encerramento. \r\rDescrição do problema: \r")
             + Msg,
         MsgIcon::Warning);
    return true;
}

// False when the lock record could not be read.
bool bancoBloqueado(const QString &Msg)
{
    std::optional<QStringList> row;
    try {
        row = ProductDb().firstRow(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"),
                                   {QStringLiteral("BLOQBANCO"), QStringLiteral("BLOQNOME"), QStringLiteral("BLOQMSG")});
    } catch (const std::exception &) {
        return false;
    }
    // BLOQBANCO must be exactly "S", untrimmed; when there is no row at all, the database counts
    // as not locked and the plain text is shown.
    if (row && row->at(0) == QLatin1String("S"))
        erro(QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
                            "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ")
             + row->at(1) + QStringLiteral("\rMensagem do usuário: ") + row->at(2) + QStringLiteral("\r\rErro:") + Msg);
    else
        erro(Msg);
    // Both branches show a box, so any lock record that could be read counts as handled.
    return true;
}

} // namespace

bool Tratar_Erro(const QString &Msg)
{
    // The patterns are written in capitals and tested against the upper-cased text, so matching
    // ignores case.
    const QString up = Upper(Msg);
    const auto has = [&](const char *s) { return up.contains(QLatin1String(s)); };
    bool matched = false;

    // All four names must occur before the parameters are read.
    if (has("UNQ1_DESCON_DETALHE") && has("_RECEIT_DESCON_DETALHE") && has("_DESCSUB") && has("_SUBORD"))
        matched = receitaDetalhe(Msg);

    if (has("DEADLOCK")) {
        show(QStringLiteral("Atenção"),
             QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
                            "problema entre em contato com seu representante ou suporte técnico, informando o "
                            "problema abaixo.\r\rDescrição do problema: \r")
                 + Msg,
             MsgIcon::Warning);
        Application_Terminate();
        matched = true;
    }

    if (const int p = up.indexOf(QLatin1String("VALOR_MENOR_ANULADO")); p >= 0) {
        erro(QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido "
                            "já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:")
             + RETORNA(Msg, p));
        matched = true;
    }

    // Any text containing FK_ counts as a foreign key error, wherever it occurs, and the quoted
    // name is cut from that point.
    if (const int p = up.indexOf(QLatin1String("FK_")); p >= 0) {
        erro(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar "
                            "ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:")
             + RETORNA(Msg, p));
        matched = true;
    }

    // One text can match several cases: for example, a text with both FK_ and PK_ gets two boxes.
    if (has("UNIQUE INDEX") || has("PK_")) {
        erro(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                            "cancelada.\r")
             + up);
        matched = true;
    }

    if (has("MUST HAVE A VALUE")) {
        erro(QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
        matched = true;
    }

    if (has("COLUMN UNKNOWN")) {
        erro(QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização "
                            "do GLYMOR...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo "
                            "Não Encontrado:")
             + up);
        matched = true;
    }

    if (up.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!"))
        || up.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        // A lock record that cannot be read leaves the text unexplained, even
        // when an earlier cause matched.
        matched = bancoBloqueado(Msg);
    }

    // The generic box is shown only when no case above counted the text as handled.
    if (!matched)
        erro(QStringLiteral("Ocorreram Problemas...\r") + Msg);
    // Callers always get true, whatever was shown.
    return true;
}
