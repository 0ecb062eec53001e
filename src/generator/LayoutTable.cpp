/*
 * Holds the fixed table that drives a run and decides, entry by entry, whether the fiscal year
 * admits it. The table has five groups, each with the type text it sets and its layouts in calling
 * order. A run walks the groups in vector order and skips unchecked groups. For each layout it
 * asks LayoutNoAno with the fiscal year text before calling the writer. The table is built on the
 * first call and handed out by reference, so every caller sees the same entries.
 */
#include "generator/LayoutTable.h"
#include "db/Exceptions.h"
#include "generator/layouts/Layouts.h"

namespace {
// Trims blanks before parsing, so " 2016 " reads as 2016. An empty or non-numeric text throws
// EConvertError, quoting the text untrimmed.
int anoComoNumero(const QString &Mexer)
{
    bool ok = false;
    const int ano = Mexer.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(Mexer));
    return ano;
}
} // namespace

// Only the year tests parse the year, so an entry marked Sempre passes even when Mexer is not a
// number. SoAno2014 compares the raw text, so " 2014" fails there although the numeric tests would
// accept it. Example: "2015" keeps CONTAS and drops MOVCONDETALHE; "2016" does the reverse.
bool LayoutNoAno(const LayoutEntry &e, const QString &Mexer)
{
    switch (e.condicao) {
    case LayoutEntry::AteAno2015:
        return anoComoNumero(Mexer) <= 2015;
    case LayoutEntry::DesdeAno2016:
        return anoComoNumero(Mexer) > 2015;
    case LayoutEntry::SoAno2014:
        return Mexer == QLatin1String("2014");
    case LayoutEntry::Sempre:
        break;
    }
    // Reached by Sempre, and by any enum value outside the listed cases.
    return true;
}

// The table is a function-local static, so it is built once, even under concurrent first calls,
// and the returned reference stays valid for the rest of the program.
const std::vector<GrupoEntry> &TabelaDeLayouts()
{
    using L = LayoutEntry;
    // Group order here is the order in which files are produced: budget, accounting, execution,
    // legal acts, works. Within a group, entries run top to bottom. The second field becomes
    // TipoREM, which goes into each log entry and the file's list row. Three entries carry a year
    // condition.
    static const std::vector<GrupoEntry> tabela{
        {TGerador::CkOrcam, QStringLiteral("ORÇAMENTO"),
         {
             {QStringLiteral("ACAOGOVERNO"), ACAOGOVERNO},
             {QStringLiteral("PROGRAMATRABALHO"), PROGRAMATRABALHO},
             {QStringLiteral("DOTACAO"), DOTACAO},
             {QStringLiteral("MOVDOTMENSAL"), MOVDOTMENSAL},
             {QStringLiteral("PREVISAORECEITA"), PREVISAORECEITA},
         }},
        {TGerador::CkContab, QStringLiteral("CONTÁBEIS"),
         {
             {QStringLiteral("CONTAS"), CONTAS, L::AteAno2015},
             {QStringLiteral("MOVCONDETALHE"), MOVCONDETALHE, L::DesdeAno2016},
             {QStringLiteral("MOVCONINICIAL"), MOVCONINICIAL},
             {QStringLiteral("MOVCONMENSAL"), MOVCONMENSAL},
             {QStringLiteral("MOVCONFINAL"), MOVCONFINAL},
         }},
        {TGerador::CkExecucao, QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA"),
         {
             {QStringLiteral("EMPENHO"), EMPENHO},
             {QStringLiteral("ESTORNOEMPENHO"), ESTORNOEMPENHO},
             {QStringLiteral("LIQUIDACAO"), LIQUIDACAO},
             {QStringLiteral("ANULACAOLIQUIDACAO"), ANULACAOLIQUIDACAO},
             {QStringLiteral("NOTAFISCAL"), NOTAFISCAL},
             {QStringLiteral("CANCELAMENTONOTAFISCAL"), CANCELAMENTONOTAFISCAL},
             {QStringLiteral("LIQUIDACAONOTAFISCAL"), LIQUIDACAONOTAFISCAL},
             {QStringLiteral("PAGAMENTOMENSAL"), PAGAMENTOMENSAL},
             {QStringLiteral("ANULACAOPAGAMENTOMENSAL"), ANULACAOPAGAMENTOMENSAL},
             {QStringLiteral("RETENCAOEMPENHO"), RETENCAOEMPENHO},
             {QStringLiteral("PAGAMENTORETENCAOEMPENHO"), PAGAMENTORETENCAOEMPENHO, L::SoAno2014},
             {QStringLiteral("RECEITALANCADA"), RECEITALANCADA},
         }},
        {TGerador::CkJurid, QStringLiteral("ATOS JURÍDICOS"),
         {
             {QStringLiteral("CONTRATO"), CONTRATO},
             {QStringLiteral("ITEMADESAOATA"), ITEMADESAOATA},
             {QStringLiteral("ADESAOATALICITACAO"), ADESAOATALICITACAO},
             {QStringLiteral("LICITACAO"), LICITACAO},
             {QStringLiteral("ITEMLICITACAO"), ITEMLICITACAO},
             {QStringLiteral("LICITACAOHISTORICO"), LICITACAOHISTORICO},
             {QStringLiteral("COTACAO"), COTACAO},
             {QStringLiteral("LICITACAODISPENSA"), LICITACAODISPENSA},
             {QStringLiteral("ITEMLICITACAODISPENSA"), ITEMLICITACAODISPENSA},
             {QStringLiteral("CERTIDAO"), CERTIDAO},
             {QStringLiteral("PARTICIPANTELICITACAO"), PARTICIPANTELICITACAO},
             {QStringLiteral("CONTRATOEMPENHO"), CONTRATOEMPENHO},
             {QStringLiteral("PUBLICACAO"), PUBLICACAO},
             {QStringLiteral("ADESAOATAEMPENHO"), ADESAOATAEMPENHO},
             {QStringLiteral("LICITACAOEMPENHO"), LICITACAOEMPENHO},
             {QStringLiteral("TRANSFERENCIAVOLUNTARIA"), TRANSFERENCIAVOLUNTARIA},
             {QStringLiteral("CONVENENTETV"), CONVENENTETV},
             {QStringLiteral("CERTIDAOTV"), CERTIDAOTV},
             {QStringLiteral("TRANSFERENCIAVOLUNTARIAEMPENHO"), TRANSFERENCIAVOLUNTARIAEMPENHO},
         }},
        {TGerador::CkObras, QStringLiteral("OBRAS"),
         {
             {QStringLiteral("OBRA"), OBRA},
             {QStringLiteral("OBRAMEDICAO"), OBRAMEDICAO},
             {QStringLiteral("OBRALOCALIZACAO"), OBRALOCALIZACAO},
         }},
    };
    return tabela;
}
