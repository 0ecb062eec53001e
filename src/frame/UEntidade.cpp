#include "UEntidade.h"
#include "BaseDados.h"
#include "MessageSeam.h"
#include "db/Exceptions.h"
#include "db/Win1252.h"

const QString kSqlEntidade = QStringLiteral("select * from TABEMPRESA");

namespace {
const QString kEMPRESA = QStringLiteral("EMPRESA");
const QString kCODLO_TCE = QStringLiteral("CODLO_TCE");
const QString kUnidade = QStringLiteral("A Unidade Orçamentária Padrão");

QString codigoDoCaractere(char32_t c)
{
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// Why CODLO_TCE cannot hold `valor`, with `sujeito` naming it; empty when it
// can. The connection would write a character outside Windows-1252 as '?'
// and the save would still report a success, so such text never gets in.
// Characters are counted and named as the user sees them: an emoji is one
// character, two UTF-16 units.
QString recusaCODLO_TCE(const QString &valor, int tamanho, const QString &sujeito)
{
    const QString paginaDeCodigo = QStringLiteral("%1 não pode conter o caractere \"%2\" (%3): a página de código do "
                                                  "banco de dados, Windows-1252, não tem esse caractere.");
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if (c.isSurrogate()) {
            if (c.isHighSurrogate() && i + 1 < valor.size() && valor.at(i + 1).isLowSurrogate())
                return paginaDeCodigo.arg(sujeito, valor.mid(i, 2),
                                          codigoDoCaractere(QChar::surrogateToUcs4(c, valor.at(i + 1))));
            // Half of one is no character the user typed: never named.
            return QStringLiteral("%1 contém um caractere incompleto, que não pode ser gravado: apague-o e digite o "
                                  "valor novamente.")
                .arg(sujeito);
        }
        if (c.category() == QChar::Other_Control) {
            const QString nome = c == QLatin1Char('\t') ? QStringLiteral("uma tabulação")
                : (c == QLatin1Char('\r') || c == QLatin1Char('\n')) ? QStringLiteral("uma quebra de linha")
                                                                   : QStringLiteral("um caractere de controle");
            return QStringLiteral("%1 não pode conter %2 (%3): tabulações, quebras de linha e outros caracteres "
                                  "de controle não podem fazer parte do código.")
                .arg(sujeito, nome, codigoDoCaractere(c.unicode()));
        }
        if (!win1252::canEncode(c))
            return paginaDeCodigo.arg(sujeito, QString(c), codigoDoCaractere(c.unicode()));
    }
    if (tamanho > 0 && valor.toUcs4().size() > tamanho)
        return QStringLiteral("%1 tem no máximo %2 caracteres.").arg(sujeito).arg(tamanho);
    return QString();
}
} // namespace

TEntidade::TEntidade() : cdsEntidade(QStringLiteral("cdsEntidade")) {}

void TEntidade::FormCreate()
{
    DM->Conexao.Close();
}

void TEntidade::carrega()
{
    DM->Conexao.Query(kSqlEntidade, {}, cdsEntidade);
    m_alteracoes.Guarda(cdsEntidade, {kCODLO_TCE});
}

void TEntidade::FormShow()
{
    cdsEntidade.Close();
    carrega();
    cdsEntidade.First();
}

int TEntidade::TamanhoCODLO_TCE()
{
    return cdsEntidade.FieldByName(kCODLO_TCE).Size();
}

void TEntidade::SetCODLO_TCE(const QString &valor)
{
    const QString recusa = recusaCODLO_TCE(valor, TamanhoCODLO_TCE(), kUnidade);
    if (!recusa.isEmpty())
        throw EDatabaseError(recusa);
    cdsEntidade.Edit();
    cdsEntidade.FieldByName(kCODLO_TCE).SetAsString(valor);
    cdsEntidade.Post();
}

bool TEntidade::HaAlteracoes() const
{
    return cdsEntidade.Active() && !m_alteracoes.LinhasAlteradas(cdsEntidade).empty();
}

void TEntidade::BtnOKClick()
{
    if (cdsEntidade.DataSetState() == db::DataSet::State::Edit
        || cdsEntidade.DataSetState() == db::DataSet::State::Insert)
        cdsEntidade.Post();

    // The last guard for a value that reached the rows by another road:
    // refused before any transaction starts, so nothing is written.
    if (cdsEntidade.Active()) {
        const int empresa = cdsEntidade.FieldIndex(kEMPRESA);
        const int codlo = m_alteracoes.Coluna(0);
        for (int linha : m_alteracoes.LinhasAlteradas(cdsEntidade)) {
            const QString recusa = recusaCODLO_TCE(
                cdsEntidade.StorageValue(linha, codlo).toString(), TamanhoCODLO_TCE(),
                kUnidade + QStringLiteral(" da empresa ") + cdsEntidade.StorageValue(linha, empresa).toString());
            if (!recusa.isEmpty())
                throw EDatabaseError(recusa + QStringLiteral("\rNada foi gravado."));
        }
    }

    // Each row is found by its key and by the value it had when loaded, so a
    // row that someone else changed meanwhile is refused.
    std::vector<Atualizacao> atualizacoes;
    if (cdsEntidade.Active()) {
        const int empresa = cdsEntidade.FieldIndex(kEMPRESA);
        const int codlo = m_alteracoes.Coluna(0);
        for (int linha : m_alteracoes.LinhasAlteradas(cdsEntidade)) {
            const db::Value antigo = m_alteracoes.Original(linha, 0);
            Atualizacao a;
            a.params = {cdsEntidade.StorageValue(linha, codlo), cdsEntidade.StorageValue(linha, empresa)};
            if (antigo.isNull()) {
                a.sql = QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = ? WHERE EMPRESA = ? AND CODLO_TCE IS NULL");
            } else {
                a.sql = QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = ? WHERE EMPRESA = ? AND CODLO_TCE = ?");
                a.params.push_back(antigo);
            }
            atualizacoes.push_back(std::move(a));
        }
    }

    Erros = GravaAtualizacoes(DM->Conexao, atualizacoes);
    if (Erros == 0) {
        m_alteracoes.Guarda(cdsEntidade, {kCODLO_TCE});
        ShowMessage(QStringLiteral("Atenção"), QStringLiteral("Alteração Salva Com Sucesso!"), MsgIcon::Information);
    } else {
        // The rollback undid the accepted rows too: every change is still to
        // be saved, over what others saved meanwhile, unless the entity is
        // gone.
        const QStringList descartadas =
            RecarregaMantendoAlteracoes(cdsEntidade, m_alteracoes, kEMPRESA, {kEMPRESA}, [this] { carrega(); });
        AvisaAlteracoesDescartadas(QStringLiteral("As empresas abaixo não aparecem mais na lista e a Unidade "
                                                  "Orçamentária Padrão informada para elas foi descartada, sem ser "
                                                  "gravada:"),
                                   descartadas);
    }
}
