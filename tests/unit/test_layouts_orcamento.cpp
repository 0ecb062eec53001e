// The budget layouts and the collected revenue, end to end: a generation run
// on a local installation whose database holds the rows of
// tests/sql/orcamento_casos.sql, the written files compared byte for byte with
// the expected ones under tests/data/orcamento/ and the validation log with the
// expected entries.
#include "AppException.h"
#include "BaseDados.h"
#include "MessageSeam.h"
#include "db/DataPacket.h"
#include "db/Exceptions.h"
#include "generator/UGerar.h"
#include "support/Installation.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using testsupport::Installation;
using testsupport::InstallationOptions;

namespace {

// The six outputs in run order; later checks index them, for example 2 for dotacao.rem and 5 for
// receitalancada.rem.
const QStringList kArquivos{QStringLiteral("acaogoverno.rem"),    QStringLiteral("programatrabalho.rem"),
                            QStringLiteral("dotacao.rem"),        QStringLiteral("movdotmensal.rem"),
                            QStringLiteral("previsaoreceita.rem"), QStringLiteral("receitalancada.rem")};

const QString kOrc = QStringLiteral("ORÇAMENTO");
const QString kExec = QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA");
const QString kFonte = QStringLiteral("NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO");
const QString kOndeReceitas = QStringLiteral("MÓDULO LUMEQ - CONFIGURAÇÕES - RELACIONAR RECEITAS");

// One entry of the validation log, without its date and time.
struct Entrada {
    QString tipo;
    QString arquivo;
    int registro;
    QString descricao;
    QString resolver;
    // Compares all five fields, so whole log vectors can be checked with one EXPECT_EQ.
    bool operator==(const Entrada &o) const
    {
        return tipo == o.tipo && arquivo == o.arquivo && registro == o.registro && descricao == o.descricao
            && resolver == o.resolver;
    }
};

// gtest finds this overload by argument lookup in the same namespace and uses it to print an
// Entrada in failure messages.
void PrintTo(const Entrada &e, std::ostream *os)
{
    *os << (e.tipo + QStringLiteral(" | ") + e.arquivo + QStringLiteral(" | ") + QString::number(e.registro)
            + QStringLiteral(" | ") + e.descricao + QStringLiteral(" | ") + e.resolver)
               .toStdString();
}

// Only trailing blanks are chopped, so log fields read back padded compare equal to the literals
// while leading blanks still count.
QString semBrancosFinais(QString t)
{
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    // The "<ausente>" marker keeps a missing file apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// What one run left behind.
struct Execucao {
    QStringList mensagens;      // boxes, "caption | text"
    QString erro;               // the exception that ended the run, if any
    std::vector<Entrada> log;   // LOG_ERROS.XML
    std::vector<LinhaArquivo> lista;
};

// One installation and data module are shared by all tests of the suite, so tests that change the
// database undo the change before their assertions.
class LayoutsOrcamento : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instala(); }
    // The depois statements run after the scripts and before the data module is created; the UTF-8
    // suite uses them to reshape a table.
    static void instala(const QStringList &depois = {})
    {
        InstallationOptions o;
        o.zorvScripts << QStringLiteral("generator.sql") << QStringLiteral("orcamento.sql")
                      << QStringLiteral("orcamento_casos.sql");
        o.revenueCodes = {{QStringLiteral("1112020000"), QStringLiteral("IPTU")},
                          {QStringLiteral("1113050100"), QStringLiteral("ISS")},
                          {QStringLiteral("1721010200"), QStringLiteral("FPM")}};
        s_inst = new Installation(o);
        for (const QString &sql : depois)
            s_inst->exec(sql);
        // Ownership moves to s_dm, which TearDownTestSuite deletes before the installation.
        s_dm = s_inst->createDataModule().release();
    }
    static void TearDownTestSuite()
    {
        delete s_dm;
        DM = nullptr;
        delete s_inst;
        s_inst = nullptr;
    }

    void SetUp() override
    {
        // Each box is recorded as "caption | text" and answered with its default button, so no run
        // waits for input; TearDown puts the previous handler back.
        anterior = SetMessageHandler([this](const MessageRequest &r) {
            caixas << r.caption + QStringLiteral(" | ") + r.text;
            return r.defaultButton;
        });
    }
    void TearDown() override { SetMessageHandler(anterior); }

    // This is the revenue list the bad-input test overwrites and then restores.
    static QString lista() { return s_inst->tdDir() + QStringLiteral("QX_RECEITAS_2015.xml"); }

    // A run of the six layouts for an entity and a month, as the window makes
    // it; an exception that ends it goes to the global handler.
    Execucao executa(int entidade, int mes)
    {
        caixas.clear();
        // The settings file is removed before FormShow, so each run starts without one left by an
        // earlier run.
        QFile::remove(TGerador::ArquivoIni());
        Execucao r;
        TGerador G;
        G.FormShow();
        // The combo indexes are zero-based, so entity 1 and month 1 are index 0.
        G.CbentIndex = entidade - 1;
        G.CbMesIndex = mes - 1;
        G.EdPasta = saida.path() + QLatin1Char('/');
        for (auto g : {TGerador::CkContab, TGerador::CkJurid, TGerador::CkObras})
            G.SetGrupo(g, false);
        G.SetGrupo(TGerador::CkOrcam, true);
        G.SetGrupo(TGerador::CkExecucao, true);
        // Only the budget and execution groups stay selected.
        G.SetCheckBoxREM(false);
        for (const QString &a : kArquivos)
            G.MarcaItem(G.IndiceItem(a.left(a.size() - 4).toUpper()), true);
        for (const QString &a : kArquivos)
            QFile::remove(saida.filePath(a));
        try {
            G.BtnOkClick();
        } catch (const std::exception &e) {
            r.erro = QString::fromUtf8(e.what());
            // The exception is handed to AppException, whose box lands in caixas through the
            // recording handler.
            AppException(e);
        }
        r.mensagens = caixas;
        r.lista = G.LstArqs;
        db::DataSet ds;
        // The log is read from disk after the run, one Entrada per row, without its date and time.
        db::LoadFromFile(ds, TGerador::ArquivoLog());
        for (ds.First(); !ds.Eof(); ds.Next()) {
            auto t = [&](const char *c) { return semBrancosFinais(ds.FieldByName(QString::fromLatin1(c)).AsString()); };
            r.log.push_back(Entrada{t("TIPOARQUIVO"), t("ARQUIVO"), ds.FieldByName(QStringLiteral("REGISTRO")).AsInteger(),
                                    t("DESCRICAO"), t("RESOLVER")});
        }
        return r;
    }

    // Every file of the run against the expected one of `caso`.
    void comparaArquivos(const QString &caso, const QStringList &arquivos = kArquivos)
    {
        // LUMEQ_TEST_DATA_DIR is a string literal joined at compile time with the folder name.
        const QString esperados = QStringLiteral(LUMEQ_TEST_DATA_DIR "/orcamento/") + caso + QLatin1Char('/');
        for (const QString &a : arquivos) {
            SCOPED_TRACE(a.toStdString());
            const QByteArray esperado = conteudo(esperados + a);
            // A missing expected file ends this comparison, since comparing against the marker
            // would say nothing.
            ASSERT_NE(esperado, QByteArray("<ausente>"));
            const QByteArray escrito = conteudo(saida.filePath(a));
            EXPECT_EQ(escrito.toStdString(), esperado.toStdString());
        }
    }

    static Installation *s_inst;
    static TDM *s_dm;
    QTemporaryDir saida;
    QStringList caixas;
    MessageHandler anterior;
};
Installation *LayoutsOrcamento::s_inst = nullptr;
TDM *LayoutsOrcamento::s_dm = nullptr;

TEST_F(LayoutsOrcamento, JanuaryWritesTheOpeningOfTheYear)
{
    const Execucao r = executa(1, 1);
    ASSERT_EQ(r.erro, QString());
    comparaArquivos(QStringLiteral("janeiro"));
    // Two fiches without source of funds: one entry, the first row's.
    EXPECT_EQ(r.log, (std::vector<Entrada>{
                         {kOrc, QStringLiteral("DOTACAO.REM"), 1, kFonte,
                          QStringLiteral("MÓDULO ORÇAMENTO - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA")}}));
    ASSERT_EQ(r.lista.size(), 6u);
    EXPECT_EQ(r.lista[2].arquivo, QStringLiteral("dotacao.rem"));
    // Sub-item 5 carries the file's error count for the list row.
    EXPECT_EQ(r.lista[2].subItens.value(5), QStringLiteral("1 REGISTROS COM ERROS!"));
    EXPECT_EQ(r.lista[5].subItens.value(1), kExec);
    EXPECT_EQ(r.mensagens, QStringList{QStringLiteral("ERRO | Existem Arquivos Gerados com Erro!")});
}

TEST_F(LayoutsOrcamento, MarchLeavesTheOpeningFilesEmptyAndWritesTheMonthsChanges)
{
    const Execucao r = executa(1, 3);
    ASSERT_EQ(r.erro, QString());
    comparaArquivos(QStringLiteral("marco"));
    EXPECT_EQ(r.log, (std::vector<Entrada>{
                         {kOrc, QStringLiteral("MOVDOTMENSAL.REM"), 1, kFonte, QStringLiteral("MÓDULO CONTAS")},
                         {kOrc, QStringLiteral("MOVDOTMENSAL.REM"), 6,
                          QStringLiteral("NÚMERO DO DECRETO NÃO PODE SER VAZIO"), QStringLiteral("MÓDULO CONTAS")}}));
    // The empty opening files are there, shown as files without rows.
    for (int i : {0, 1, 2, 4}) {
        // Indexes 0, 1, 2 and 4 are the opening files; sub-item 2 is their row count.
        EXPECT_EQ(r.lista[size_t(i)].subItens.value(2), QStringLiteral("0"));
        EXPECT_EQ(r.lista[size_t(i)].imagem, TGerador::ImgSemRegistros);
    }
}

TEST_F(LayoutsOrcamento, AnUnmappedRevenueCodeOfAnyEntityEmptiesTheCollectedRevenue)
{
    const Execucao r = executa(1, 4);
    ASSERT_EQ(r.erro, QString());
    comparaArquivos(QStringLiteral("abril"));
    const QString texto = QStringLiteral("CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO. (RECEITA ZORV N° %1)");
    EXPECT_EQ(r.log, (std::vector<Entrada>{
                         {kExec, QStringLiteral("RECEITALANCADA.REM"), 1, texto.arg(QStringLiteral("1722.01.01.00")),
                          kOndeReceitas},
                         {kExec, QStringLiteral("RECEITALANCADA.REM"), 2, texto.arg(QStringLiteral("1919.99.00.00")),
                          kOndeReceitas}}));
    // back() is receitalancada.rem, the collected-revenue file, whose two unmapped codes give two
    // errors.
    EXPECT_EQ(r.lista.back().subItens.value(5), QStringLiteral("2 REGISTROS COM ERROS!"));
}

TEST_F(LayoutsOrcamento, Year2014ReportsTheBudgetLinesWithTheirOwnAccount)
{
    s_inst->exec(QStringLiteral("UPDATE CADCLI SET MEXER = '2014'"));
    const Execucao r = executa(1, 1);
    // The year is restored before the assertions, so a failing ASSERT does not leave the shared
    // database at 2014.
    s_inst->exec(QStringLiteral("UPDATE CADCLI SET MEXER = '2017'"));
    ASSERT_EQ(r.erro, QString());
    comparaArquivos(QStringLiteral("ano2014"));
    EXPECT_TRUE(r.log.empty());
}

TEST_F(LayoutsOrcamento, AnUnmappedEstimateCodeEmptiesTheEstimateInJanuaryOnly)
{
    s_inst->exec(QStringLiteral("INSERT INTO RECORC VALUES (208, 2, '1722.01.01.00', 1000.00)"));
    const Execucao janeiro = executa(1, 1);
    const Execucao marco = executa(1, 3);
    // The added row is removed before any assertion for the same reason.
    s_inst->exec(QStringLiteral("DELETE FROM RECORC WHERE FICHA = 208"));

    ASSERT_EQ(janeiro.erro, QString());
    EXPECT_EQ(conteudo(saida.filePath(QStringLiteral("previsaoreceita.rem"))), QByteArray());
    ASSERT_EQ(janeiro.log.size(), 2u);
    // The estimate's entry is the second; the first comes from an earlier file of the same run.
    EXPECT_EQ(janeiro.log[1],
              (Entrada{kOrc, QStringLiteral("PREVISAORECEITA.REM"), 1,
                       QStringLiteral("CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO. (RECEITA ZORV N° 1722.01.01.00)"),
                       kOndeReceitas}));
    ASSERT_EQ(marco.erro, QString());
    EXPECT_EQ(marco.log.size(), 2u);  // the month's own two entries only
    for (const Entrada &e : marco.log)
        EXPECT_NE(e.arquivo, QStringLiteral("PREVISAORECEITA.REM"));
}

// ------------------------------------------------------------------ bad input

TEST_F(LayoutsOrcamento, AMissingOrMalformedCourtListStopsTheRunAtTheEstimate)
{
    // The original list is written back at the end so later tests see it again.
    const QByteArray original = conteudo(lista());
    db::DataSet semReceita;
    semReceita.SetFieldDefs({{QStringLiteral("CODIGO"), db::FieldType::String, 20}});
    semReceita.CreateDataSet();
    const struct {
        const char *caso;
        QByteArray lista;  // empty: no file
        const char *mensagem;
    } casos[] = {
        {"missing", QByteArray(), "Atenção | Não foi possível abrir o arquivo"},
        {"malformed", QByteArray("<?xml version=\"1.0\"?><DATAPACKET><METADATA>"),
         "Atenção | Arquivo \"QX_RECEITAS_2015.xml\": Pacote de dados XML inválido"},
        {"without RECEITA", db::SaveToXml(semReceita),
         "ERRO DE ESTRUTURA | O Campo \"RECEITA\" não foi encontrado na tabela CDSXML!!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(lista());
        // An empty case list means the file stays removed.
        if (!c.lista.isEmpty()) {
            QFile f(lista());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.lista);
        }
        const Execucao r = executa(1, 1);
        EXPECT_FALSE(r.erro.isEmpty());
        // The handler's message ends the run; the files before the estimate
        // are whole, the estimate's is empty and the collected revenue's absent.
        ASSERT_EQ(r.mensagens.size(), 1);
        EXPECT_TRUE(r.mensagens[0].startsWith(QString::fromUtf8(c.mensagem))) << r.mensagens[0].toStdString();
        comparaArquivos(QStringLiteral("janeiro"), kArquivos.mid(0, 4));
        EXPECT_EQ(conteudo(saida.filePath(QStringLiteral("previsaoreceita.rem"))), QByteArray());
        EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("receitalancada.rem"))));
        EXPECT_TRUE(r.log.empty());  // the log on disk is the run's empty start
    }
    QFile f(lista());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(original);
}

TEST_F(LayoutsOrcamento, AnAmountTooWideStopsTheRunWithoutAHalfLine)
{
    // Two fiches of one classification whose sum needs 14 integer digits.
    s_inst->exec(QStringLiteral(
        "INSERT INTO DESDIS VALUES (20, 1, '02', '03', '00', '1.001', '0001', '4', '6', '90', '71', '01.100.0000', "
        "'28', '843', 9999999999999.99, 'N', 'OR', NULL)"));
    s_inst->exec(QStringLiteral(
        "INSERT INTO DESDIS VALUES (21, 1, '02', '03', '00', '1.001', '0001', '4', '6', '90', '71', '01.100.0000', "
        "'28', '843', 9999999999999.99, 'N', 'OR', NULL)"));
    const Execucao r = executa(1, 1);
    // The rows are deleted before the assertions so the shared database is back as scripted.
    s_inst->exec(QStringLiteral("DELETE FROM DESDIS WHERE FICHA IN (20, 21)"));

    EXPECT_NE(r.erro, QString());
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_TRUE(r.mensagens[0].contains(QStringLiteral("19999999999999,98"))) << r.mensagens[0].toStdString();
    // The rows sorted before it are written whole; nothing after them.
    const QByteArray esperado = conteudo(QStringLiteral(LUMEQ_TEST_DATA_DIR "/orcamento/janeiro/dotacao.rem"));
    // dotacao.rem equals January's expected file, so no part of the failing line reached it.
    EXPECT_EQ(conteudo(saida.filePath(QStringLiteral("dotacao.rem"))).toStdString(), esperado.toStdString());
    // The run stopped, so the next file was never opened.
    EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("movdotmensal.rem"))));
}

// A text column in UTF-8 holding characters that Windows-1252 lacks: the
// database refuses to hand them over and the run stops with the handler's
// message, leaving the file being written empty.
class LayoutsOrcamentoUtf8 : public LayoutsOrcamento {
protected:
    // Hides the base suite's setup with one that copies NOME into a UTF-8 column, drops the old
    // column and renames the new one to NOME, then stores a value with characters outside the code
    // page.
    static void SetUpTestSuite()
    {
        instala({QStringLiteral("ALTER TABLE TABPROJATIV ADD NOME_UTF8 VARCHAR(400) CHARACTER SET UTF8"),
                 QStringLiteral("UPDATE TABPROJATIV SET NOME_UTF8 = NOME"),
                 QStringLiteral("ALTER TABLE TABPROJATIV DROP NOME"),
                 QStringLiteral("ALTER TABLE TABPROJATIV ALTER NOME_UTF8 TO NOME"),
                 // "Escola " followed by a face beyond the basic plane and "ő".
                 QStringLiteral("UPDATE TABPROJATIV SET NOME = CAST(x'4573636F6C6120F09F9880C591' "
                                "AS VARCHAR(400) CHARACTER SET UTF8) WHERE PROJATIV = '2.002'")});
    }
};

TEST_F(LayoutsOrcamentoUtf8, ATextOutsideTheCodePageStopsTheRun)
{
    const Execucao r = executa(1, 1);
    EXPECT_NE(r.erro, QString());
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens[0], QStringLiteral("Atenção | Expressão numérica inválida ou string truncada. Contate Suporte"));
    // acaogoverno.rem, the first file, was created but holds nothing, and the second was never
    // opened.
    EXPECT_EQ(conteudo(saida.filePath(QStringLiteral("acaogoverno.rem"))), QByteArray());
    EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("programatrabalho.rem"))));
}

} // namespace
