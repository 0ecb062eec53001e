/*
 * Runs the main window's startup checks and two menu actions that use the shared DM datasets.
 * PrincipalFormShow runs, in this order: the client and year status, the database version check,
 * the check for the court's revenue list, the numbering of contract amendments, and a warning
 * about revenue codes with no court code. CdsAux3 is reused by several steps, each of which closes
 * it and sets its SQL first. AbreLogErros loads LOG_ERROS.XML from the program folder into
 * DM->CdsLog and prints it.
 */
#include "UPrincipal.h"

#include "AppTermination.h"
#include "BaseDados.h"
#include "Funcoes.h"
#include "IniFile.h"
#include "Localizacao.h"
#include "MessageSeam.h"
#include "db/DataPacket.h"
#include "db/Exceptions.h"

#include <QFileInfo>

// The court's revenue list, looked up in the TD folder; it is also the default file of
// CarregaListaReceitasTCE.
const QString kListaReceitasTCE = QStringLiteral("QX_RECEITAS_2015.xml");

namespace {

// On Windows these names match whatever their case; here the file found with
// another case counts too.
bool arquivoExiste(const QString &path)
{
    return QFileInfo(ResolveFileNameCase(path)).isFile();
}

void verificaCliente(const PrincipalView &view)
{
    DM->QRCliente.Close();
    DM->QRCliente.Open();
    // CLNT1 is the client; MEXER is shown after "EXERC:" next to the build version.
    const QString cliente = DM->QRCliente.FieldByName(QStringLiteral("CLNT1")).AsString();
    const QString exercicio = QStringLiteral("EXERC:") + DM->QRCliente.FieldByName(QStringLiteral("MEXER")).AsString();
    const QString versao = QStringLiteral("VRS: ") + GetBuildInfo();
    // Each view callback is optional; one that is not set is skipped.
    if (view.status)
        view.status(cliente, exercicio, versao);
}

void verificaVersao(const PrincipalView &view)
{
    DM->qrAtualiza.Close();
    DM->qrAtualiza.SetSQL(QStringLiteral("SELECT * FROM VERSAO"));
    DM->qrAtualiza.Open();
    const int versao = DM->qrAtualiza.FieldByName(QStringLiteral("NROSCRIPT")).AsInteger();
    // Below the minimum script number, the window is closed through the view when it can be, and
    // otherwise the application ends.
    if (versao < kVersaoMinima) {
        ShowMessage(QString(),
                    QStringLiteral("A Tabela de Definições (GLYMOR) está desatualizada!!!\r"
                                   "Entre no Módulo Principal > Menu Atualização e efetue a atualização do mesmo!!!"),
                    MsgIcon::None);
        if (view.fechaJanela)
            view.fechaJanela();
        else
            Application_Terminate();
    }
}

void verificaListaReceitas()
{
    if (!arquivoExiste(CaminhoDB(QStringLiteral("TD")) + kListaReceitasTCE)) {
        ShowMessage(QStringLiteral("Importante"),
                    QStringLiteral("Atualize os arquivos auxiliares do Glymor. \"ZORV - Auxiliares (Glymor)\" \r"
                                   "Não é possível prosseguir!"),
                    MsgIcon::Warning);
        Application_Terminate();
    }
}

void verificaReceitasSemCodigoTCE()
{
    DM->CdsAux3.Close();
    // The same rows as the mapping grid's query, keeping only codes whose COD_TCE is null or
    // empty; COALESCE makes both count as blank.
    DM->CdsAux3.SetSQL(QStringLiteral(
        "SELECT DISTINCT A.CODRE FROM RECTAB A INNER JOIN RECDIS B ON B.CODRE = A.CODRE WHERE  B.extra = 'N'  "
        "AND SUBSTRING(A.CODRE FROM 1 FOR 2) NOT IN ('95')  and COALESCE(A.COD_TCE,'') = '' "));
    DM->CdsAux3.Open();
    if (!DM->CdsAux3.IsEmpty()) {
        ShowMessage(QStringLiteral("Receitas (ZORV x TCE)"),
                    QStringLiteral("Existe(m) código(s) de receita do ZORV não relacionado \r"
                                   "com a receita do TCE\r"
                                   "Acesse o formulário pelo menu lateral \r"
                                   "Configurações>>Relacionar Receitas"),
                    MsgIcon::Warning);
    }
}

} // namespace

QString CaptionPrincipal()
{
    // The caption is only set when LUMEQ2015.exe is in the program folder; otherwise it is empty.
    if (arquivoExiste(ProgramDir() + QStringLiteral("LUMEQ2015.exe")))
        return QStringLiteral("ZORV 8.0 - MÓDULO LUMEQ Versão : ") + GetBuildInfo();
    return QString();
}

void PrincipalFormShow(const PrincipalView &view)
{
    verificaCliente(view);
    if (view.fechaGrupos)
        view.fechaGrupos();
    verificaVersao(view);
    verificaListaReceitas();
    SEQTERMO_CONTRATOSADITAMENTO(view.criaAguarde);
    verificaReceitasSemCodigoTCE();
}

void SEQTERMO_CONTRATOSADITAMENTO(const AguardeFactory &criaAguarde)
{
    TSQLQuery &pendentes = DM->CdsAux3;
    pendentes.Close();
    pendentes.SetSQL(QStringLiteral("SELECT DISTINCT A.CONTRATO, A.TERMO, A.DTLAN FROM CONTRATOSADITAMENTO A "
                                    "WHERE  A.SEQ_TERMO IS NULL  ORDER BY 1,2,3"));
    pendentes.Open();
    if (pendentes.IsEmpty())
        return;

    // The wait dialog is optional and advances once for each pending group.
    std::unique_ptr<IAguarde> aguarde = criaAguarde ? criaAguarde() : nullptr;
    if (aguarde)
        aguarde->Inicia(QStringLiteral("Aditivos de Contratos"),
                        QStringLiteral("Aguarde: Atualizando sequência de dados."), pendentes.RecordCount());

    // Contract, term and date go in as parameters: they are the user's data.
    for (pendentes.First(); !pendentes.Eof(); pendentes.Next()) {
        // Each pending row is a distinct contract, term and date with a null SEQ_TERMO.
        const db::Value contrato = pendentes.FieldByName(QStringLiteral("CONTRATO")).AsValue();
        const db::Value termo = pendentes.FieldByName(QStringLiteral("TERMO")).AsValue();
        const db::Value dtlan = pendentes.FieldByName(QStringLiteral("DTLAN")).AsValue();

        DM->CdsAux2.Close();
        // Null sequences count as 0. For example, a term with sequences 1 and 2 and two pending
        // dates gives 3 to the first date and then 4 to the second, because the rows are read in
        // date order and each update raises the maximum.
        DM->CdsAux2.SetSQL(QStringLiteral("SELECT MAX(CAST(COALESCE(A.SEQ_TERMO,0) AS INTEGER)) AS \"SEQ\" "
                                          "FROM CONTRATOSADITAMENTO A WHERE  A.CONTRATO = ?  AND A.TERMO = ? "),
                           {contrato, termo});
        DM->CdsAux2.Open();
        const int seq = DM->CdsAux2.FieldByName(QStringLiteral("SEQ")).AsInteger() + 1;

        DM->qrAtualiza.Close();
        // Every row of that contract, term and date gets the same number.
        DM->Conexao.ExecSQL(QStringLiteral("UPDATE CONTRATOSADITAMENTO Z SET Z.SEQ_TERMO = ? WHERE  Z.CONTRATO = ? "
                                           " AND Z.DTLAN = ?  AND Z.TERMO = ? "),
                            {db::Value(int64_t(seq)), contrato, dtlan, termo});
        if (aguarde)
            aguarde->Avanca();
    }

    pendentes.Close();
}

void AbreLogErros()
{
    const QString arquivo = ResolveFileNameCase(ProgramDir() + QStringLiteral("LOG_ERROS.XML"));
    // A missing file shows a message and returns; it does not raise.
    if (!QFileInfo(arquivo).isFile()) {
        ShowMessage(QStringLiteral("Atenção"), QStringLiteral("Arquivo de Log não Econtrado!"), MsgIcon::Error);
        return;
    }

    db::DataSet &log = DM->CdsLog;
    log.Close();
    db::LoadFromFile(log, arquivo);
    // A packet of another dataset would only fail later, inside the report.
    for (const db::FieldDef &f : TDM::LogFieldDefs()) {
        if (log.FieldIndex(f.name) < 0) {
            log.Close();
            // The expected field definitions are put back on the closed dataset, so CdsLog keeps
            // the shape the report uses.
            log.SetFieldDefs(TDM::LogFieldDefs());
            throw EDatabaseError(QStringLiteral("O arquivo \"LOG_ERROS.XML\" não é um log de erros da geração "
                                                "(falta o campo %1).")
                                     .arg(f.name));
        }
    }
    // An empty log is reported and closed instead of being printed.
    if (log.IsEmpty()) {
        ShowMessage(QStringLiteral("Aviso"),
                    QStringLiteral("Não existe(m) erro(s) para a última geração de arquivos\rdo módulo Orçamento."),
                    MsgIcon::Information);
        log.Close();
        return;
    }
    DM->PrintRelLog();
}
