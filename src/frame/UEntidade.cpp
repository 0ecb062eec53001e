#include "UEntidade.h"
#include "BaseDados.h"
#include "MessageSeam.h"
#include "db/Exceptions.h"

const QString kSqlEntidade = QStringLiteral("select * from TABEMPRESA");

namespace {
const QString kEMPRESA = QStringLiteral("EMPRESA");
const QString kCODLO_TCE = QStringLiteral("CODLO_TCE");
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
    const int tamanho = TamanhoCODLO_TCE();
    if (tamanho > 0 && valor.size() > tamanho)
        throw EDatabaseError(QStringLiteral("A Unidade Orçamentária Padrão tem no máximo %1 caracteres.").arg(tamanho));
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
        // The rollback undid the accepted rows too: show what was kept.
        RecarregaMantendoPosicao(cdsEntidade, {kEMPRESA}, [this] { carrega(); });
    }
}
