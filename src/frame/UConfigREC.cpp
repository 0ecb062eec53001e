/*
 * Builds the grid that maps each revenue record to the court's revenue code, and saves it.
 * CarregaListaReceitasTCE loads the court's XML list from the TD folder into CdsXML. carregaLinhas
 * fills CdsConfigRec from kSqlConfigRec and adds each code's description, then records COD_TCE
 * with m_alteracoes. Codes are set by hand (AtribuiCodigo, ApagaCodigo, or TPesqRec's search) or
 * by btnAutomaticoClick; every change is posted to the row straight away. BtnConfirmaClick turns
 * the rows that m_alteracoes reports as changed into updates and then reloads the rows.
 */
#include "UConfigREC.h"
#include "BaseDados.h"
#include "Funcoes.h"
#include "IniFile.h"
#include "Localizacao.h"
#include "MessageSeam.h"
#include "db/DataPacket.h"
#include "db/Exceptions.h"

#include <QFileInfo>
#include <QHash>

// A code has one row per FICHA in RECDIS, so it can show on several rows. Rows with extra = 'N'
// and codes starting "95" are left out, and the rows are ordered by CODRE, the second column.
const QString kSqlConfigRec = QStringLiteral(
    "select B.ficha, A.codre, A.cod_tce from RECTAB A inner join RECDIS B on B.CODRE = A.CODRE "
    "where B.extra = 'N' and SUBSTRING(A.CODRE FROM 1 FOR 2) NOT IN ('95') order by 2");
const QString kSqlNomeReceita = QStringLiteral("select nomre, codre from rectab");

namespace {

const QString kRECEITA = QStringLiteral("RECEITA");
const QString kNOME = QStringLiteral("NOME");
const QString kCOD_TCE = QStringLiteral("COD_TCE");
const QString kCODRE = QStringLiteral("CODRE");
const QString kFICHA = QStringLiteral("FICHA");
const QString knomre = QStringLiteral("nomre");

// A row still being edited or inserted must be posted before its changed values are read.
bool editando(const db::DataSet &ds)
{
    return ds.DataSetState() == db::DataSet::State::Edit || ds.DataSetState() == db::DataSet::State::Insert;
}

// The digits of a court code, when they fit the court-code column.
bool cabe(db::DataSet &linhas, const QString &digitos)
{
    // A width of zero or less counts as no limit. With width 8, "12345678" fits but "123456789"
    // does not.
    const int tamanho = linhas.FieldByName(kCOD_TCE).Size();
    return tamanho <= 0 || digitos.size() <= tamanho;
}

void poeCodigo(db::DataSet &linhas, const QString &digitos)
{
    // Posting at once puts the value into storage, where the changed-row scan and the save read
    // it.
    linhas.Edit();
    linhas.FieldByName(kCOD_TCE).SetAsString(digitos);
    linhas.Post();
}

} // namespace

void CarregaListaReceitasTCE(db::DataSet &ds, const QString &arquivo)
{
    // Closed first, so a load that raises leaves `ds` closed rather than showing an earlier list.
    ds.Close();
    // One file on Windows whatever the case of its name; here too.
    const QString caminho = ResolveFileNameCase(CaminhoDB(QStringLiteral("TD")) + arquivo);
    if (!QFileInfo(caminho).isFile())
        throw EDatabaseError(QStringLiteral("A lista de receitas do TCE não foi encontrada: ") + caminho);
    // The whole file is loaded; the field check comes after, because the fields are only known
    // once it is read.
    db::LoadFromFile(ds, caminho);
    for (const QString &campo : {kRECEITA, kNOME}) {
        if (ds.FieldIndex(campo) < 0) {
            ds.Close();
            throw EDatabaseError(QStringLiteral("A lista de receitas do TCE \"%1\" não tem o campo %2.\r"
                                                "Atualize a Definição das Tabelas (GLYMOR).")
                                     .arg(arquivo, campo));
        }
    }
    // The index is set after Open, so searches and the automatic walk see the list ordered by
    // RECEITA.
    ds.Open();
    ds.SetIndexFieldNames(kRECEITA);
}

QString FiltroPesquisaReceita(const QString &texto)
{
    // The same pattern tests both fields. For "1.1" the filter is " (RECEITA LIKE '%1.1%') or
    // (NOME LIKE '%1.1%')".
    const QString padrao = QuotedStr(QLatin1Char('%') + texto + QLatin1Char('%'));
    return QStringLiteral(" (RECEITA LIKE ") + padrao + QStringLiteral(") or (NOME LIKE ") + padrao
        + QLatin1Char(')');
}

// ================================================================ mapping

TConfigREC::TConfigREC() : CdsXML(QStringLiteral("CdsXML")), CdsConfigRec(QStringLiteral("CdsConfigRec")) {}

void TConfigREC::carregaLinhas()
{
    db::DataSet consulta(QStringLiteral("SqlConfigRec"));
    DM->Conexao.Query(kSqlConfigRec, {}, consulta);
    db::DataSet nomes(QStringLiteral("CdsNomRec"));
    DM->Conexao.Query(kSqlNomeReceita, {}, nomes);
    // When two rows share a code, insert keeps the later description.
    QHash<QString, QString> nomePorCodigo;
    const int iNome = nomes.FieldIndex(QStringLiteral("NOMRE"));
    const int iCod = nomes.FieldIndex(kCODRE);
    for (int r = 0; r < nomes.StorageRowCount(); ++r)
        nomePorCodigo.insert(nomes.StorageValue(r, iCod).toString(), nomes.StorageValue(r, iNome).toString());

    // The rows with the description looked up by code.
    std::vector<db::FieldDef> defs = consulta.FieldDefs();
    // The description becomes one more column, at index `colunas`, after every column the query
    // returns.
    defs.push_back({knomre, db::FieldType::String, 100});
    const int colunas = consulta.FieldCount();
    const int iCodre = consulta.FieldIndex(kCODRE);
    CdsConfigRec.BeginLoad(defs);
    for (int r = 0; r < consulta.StorageRowCount(); ++r) {
        CdsConfigRec.LoadAppendRow();
        for (int c = 0; c < colunas; ++c) {
            const db::Value v = consulta.StorageValue(r, c);
            // A null value is not set, so the loaded field keeps whatever value a new row starts
            // with.
            if (v.isNull())
                continue;
            // Integer types load as 64-bit numbers and every other type loads as text.
            switch (defs[size_t(c)].type) {
            case db::FieldType::SmallInt:
            case db::FieldType::Integer:
            case db::FieldType::BigInt: CdsConfigRec.LoadSetInt(c, v.toInt64()); break;
            default: CdsConfigRec.LoadSetText(c, v.toString()); break;
            }
        }
        // A code with no description, or an empty one, leaves nomre unset.
        const auto nome = nomePorCodigo.constFind(consulta.StorageValue(r, iCodre).toString());
        if (nome != nomePorCodigo.constEnd() && !nome->isEmpty())
            CdsConfigRec.LoadSetText(colunas, *nome);
    }
    CdsConfigRec.EndLoad();
    // Recorded after EndLoad, so the loaded values are what later edits count as changes against.
    m_alteracoes.Guarda(CdsConfigRec, {kCOD_TCE});
}

void TConfigREC::FormShow()
{
    CarregaListaReceitasTCE(CdsXML);
    // Closed before the rows are rebuilt, so a second show starts from the database again.
    CdsConfigRec.Close();
    carregaLinhas();
    CdsConfigRec.First();
}

QString TConfigREC::TextoPesquisa()
{
    if (!CdsConfigRec.Active() || CdsConfigRec.IsEmpty())
        return QString();
    // Dots are removed before cutting: "1.1.2.0.01" becomes "112001", and the result is "11200".
    QString codigo = CdsConfigRec.FieldByName(kCODRE).AsString();
    codigo.remove(QLatin1Char('.'));
    return codigo.left(5);
}

void TConfigREC::ApagaCodigo()
{
    if (!CdsConfigRec.Active() || CdsConfigRec.IsEmpty())
        return;
    // A blank code is left alone, so clearing it adds no change to the save.
    if (!Empty(CdsConfigRec.FieldByName(kCOD_TCE).AsString()))
        poeCodigo(CdsConfigRec, QString());
}

void TConfigREC::Ordena(const QString &campo)
{
    // An inactive grid or an empty field name does nothing, and the current order stays.
    if (!CdsConfigRec.Active() || campo.isEmpty())
        return;
    CdsConfigRec.SetIndexFieldNames(campo);
    CdsConfigRec.First();
}

void TConfigREC::AtribuiCodigo(const QString &receita)
{
    // Without a row there is nothing to set (no row is ever added here).
    if (!CdsConfigRec.Active() || CdsConfigRec.IsEmpty())
        return;
    // The digits are checked against the column before the row is touched. For example,
    // "1.1.1.2.01" gives "111201".
    const QString digitos = OnlyDigit(receita);
    if (!cabe(CdsConfigRec, digitos))
        throw EDatabaseError(QStringLiteral("O código de receita do TCE %1 tem %2 dígitos, mais do que os %3 "
                                            "que a coluna COD_TCE guarda.\rO código não foi atribuído.")
                                 .arg(receita.trimmed())
                                 .arg(digitos.size())
                                 .arg(CdsConfigRec.FieldByName(kCOD_TCE).Size()));
    poeCodigo(CdsConfigRec, digitos);
}

void TConfigREC::btnAutomaticoClick()
{
    // A pass can run before FormShow has loaded the rows.
    if (!CdsConfigRec.Active())
        carregaLinhas();
    // A fresh list for every pass.
    CarregaListaReceitasTCE(CdsXML);

    // Walked in storage order: a code filled in must not move its row
    // under the walk when the grid is ordered by the court code.
    const QString indice = CdsConfigRec.IndexName();
    // Both index settings are kept so the grid's order can be put back after the walk.
    const QString campos = CdsConfigRec.IndexFieldNames();
    CdsConfigRec.SetIndexName(QString());
    CdsConfigRec.SetIndexFieldNames(QString());

    bool naoTodas = false;
    // Only rows without a court code are filled, so codes already set, by hand or by an earlier
    // pass, stay as they are.
    for (CdsConfigRec.First(); !CdsConfigRec.Eof(); CdsConfigRec.Next()) {
        if (!CdsConfigRec.FieldByName(kCOD_TCE).AsString().isEmpty())
            continue;
        QString prefixo = CdsConfigRec.FieldByName(kCODRE).AsString();
        prefixo.remove(QLatin1Char('.'));
        // For example, "1.1.1.2.01.00" gives "11120100", and the filter becomes " RECEITA LIKE
        // '11120100%' ".
        prefixo = prefixo.left(8);
        CdsXML.SetFilter(QStringLiteral(" RECEITA LIKE ") + QuotedStr(prefixo + QLatin1Char('%'))
                         + QLatin1Char(' '));
        CdsXML.SetFiltered(true);
        // Only a single match is taken. No match, or several, leaves the row blank and marks the
        // pass as incomplete.
        if (CdsXML.RecordCount() == 1) {
            CdsXML.First();
            const QString digitos = OnlyDigit(CdsXML.FieldByName(kRECEITA).AsString());
            // A match with more digits than the column holds is skipped in the same way.
            if (cabe(CdsConfigRec, digitos))
                poeCodigo(CdsConfigRec, digitos);
            else
                naoTodas = true;
        } else {
            naoTodas = true;
        }
    }
    // The list is closed at the end, which is why each pass reloads it.
    CdsXML.Close();

    // An index name wins when there was one; otherwise the saved field list is put back, and it
    // may be empty.
    if (!indice.isEmpty())
        CdsConfigRec.SetIndexName(indice);
    else
        CdsConfigRec.SetIndexFieldNames(campos);
    CdsConfigRec.First();

    // One message for the whole pass: a warning when any row was left blank.
    if (naoTodas)
        ShowMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Finalizado. \rPorem nem todas as Contas foram parametrizadas por conter "
                                   "vários registros a definir.\rLocalize-as e defina manualmente!"),
                    MsgIcon::Warning);
    else
        ShowMessage(QString(), QStringLiteral("Todas as Contas foram Parametrizadas com Sucesso!"), MsgIcon::None);
}

bool TConfigREC::HaAlteracoes() const
{
    return CdsConfigRec.Active() && !m_alteracoes.LinhasAlteradas(CdsConfigRec).empty();
}

void TConfigREC::BtnConfirmaClick()
{
    if (editando(CdsConfigRec))
        CdsConfigRec.Post();

    // One update per changed row, found by its code alone and setting the
    // court code alone.
    std::vector<Atualizacao> atualizacoes;
    if (CdsConfigRec.Active()) {
        // Coluna(0) is the storage column of COD_TCE, the one column recorded in carregaLinhas.
        const int codre = CdsConfigRec.FieldIndex(kCODRE);
        const int codTce = m_alteracoes.Coluna(0);
        for (int linha : m_alteracoes.LinhasAlteradas(CdsConfigRec))
            atualizacoes.push_back({QStringLiteral("UPDATE RECTAB SET COD_TCE = ? WHERE CODRE = ?"),
                                    {CdsConfigRec.StorageValue(linha, codTce),
                                     CdsConfigRec.StorageValue(linha, codre)}});
    }

    // The number of refused updates, which picks the message and the path below.
    Erros = GravaAtualizacoes(DM->Conexao, atualizacoes);
    if (Erros == 0)
        ShowMessage(QString(), QStringLiteral("Salvo com sucesso!"), MsgIcon::Information);
    else
        ShowMessage(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"), MsgIcon::Error);

    if (!CdsConfigRec.Active())
        return;
    // Rows of one code share its court code: show what the database holds
    // now. A rollback undid the accepted rows too, so after a refusal every
    // change stays pending over it, on a row of the code it is written to:
    // another user may have moved its record to another code meanwhile.
    if (Erros == 0) {
        // On success the rows are rebuilt, and the current row is found again by its FICHA.
        RecarregaMantendoPosicao(CdsConfigRec, {kFICHA}, [this] { carregaLinhas(); });
        return;
    }
    // Returns the codes whose pending change could not be placed on any reloaded row, and the user
    // is told about them.
    const QStringList descartadas =
        RecarregaMantendoAlteracoes(CdsConfigRec, m_alteracoes, kCODRE, {kFICHA}, [this] { carregaLinhas(); });
    AvisaAlteracoesDescartadas(QStringLiteral("As receitas abaixo não aparecem mais na lista e o código do TCE "
                                              "informado para elas foi descartado, sem ser gravado:"),
                               descartadas);
}

// ================================================================ search

TPesqRec::TPesqRec() : CdsXML(QStringLiteral("CdsXML")) {}

void TPesqRec::Carrega()
{
    // The name differs in case from kListaReceitasTCE; CarregaListaReceitasTCE resolves the case
    // of the name.
    CarregaListaReceitasTCE(CdsXML, QStringLiteral("QX_RECEITAS_2015.XML"));
}

void TPesqRec::Edit1Change(const QString &texto)
{
    // Typing before the list is loaded does nothing.
    if (!CdsXML.Active())
        return;
    // A blank text turns the filter off before clearing it.
    if (Empty(texto)) {
        CdsXML.SetFiltered(false);
        CdsXML.SetFilter(QString());
    } else {
        CdsXML.SetFilter(FiltroPesquisaReceita(texto));
        CdsXML.SetFiltered(true);
    }
    CdsXML.First();
}

QString TPesqRec::CodigoEscolhido()
{
    if (!CdsXML.Active() || CdsXML.IsEmpty())
        return QString();
    // Dots and other non-digits are removed, so the code matches what AtribuiCodigo stores.
    return OnlyDigit(CdsXML.FieldByName(kRECEITA).AsString());
}

void TPesqRec::Ordena(const QString &campo)
{
    // An unknown field name is ignored rather than given to the index.
    if (!CdsXML.Active() || CdsXML.FieldIndex(campo) < 0)
        return;
    CdsXML.SetIndexFieldNames(campo);
    CdsXML.First();
}
