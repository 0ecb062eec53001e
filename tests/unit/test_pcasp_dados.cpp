// The rules object on real databases: the accounting database (client record)
// and the chart-of-accounts database "TCE_PCASP.FDB".
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataZORV.h"
#include "support/FixtureDb.h"
#include "db/Exceptions.h"
#include <gtest/gtest.h>

using testsupport::FixtureDb;

namespace {

const char *const kChartRows = R"SQL(
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('RR', '2014', 'N', 'N', 'N');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('PI', '2014', 'N', 'N', 'N');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('PB', '2014', 'N', 'N', 'N');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('PE', '2014', 'N', 'N', 'N');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('MG', '2015', 'S', 'N', 'S');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('SP', '2014', 'N', 'N', 'N');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('PA', '2015', 'N', 'N', 'N');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('MT', '2014', 'N', 'N', 'N');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('PR', '2016', 'N', 'N', 'N');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('AL', '2015', 'N', 'N', 'N');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('BA', '2015', 'S', 'S', 'S');
INSERT INTO ESTADOS_PCASP (UF, EXERC_INICIAL, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO) VALUES ('AM', NULL, 's', 'X', NULL);

INSERT INTO TABCATEC VALUES ('MT', '2017', '339039010000', 'SERVIÇOS PJ',
  '/*CONTA*/ LIKE ''6221301%'' OR /*CONTA*/ = ''622130400''', '/*CONTA*/ = ''622110000'' AND /*conta*/ IS NULL',
  '332310100', '213110100');
INSERT INTO TABCATEC VALUES ('MT', '2017', '3390390105', 'SERVIÇOS PJ - SUBITEM 05',
  '/*CONTA*/ = ''1''', '/*CONTA*/ = ''2''', '332310105', '213110105');
INSERT INTO TABCATEC VALUES ('SP', '2017', '3390390100', 'SERVIÇOS PJ',
  'SUBSTRING(/*CONTA*/ FROM 1 FOR 9) = ''622130100''', 'SUBSTRING(/*CONTA*/ FROM 1 FOR 9) = ''622110000''',
  '332310100', '213110100');

INSERT INTO TABRECEITA VALUES ('PR', '2017', '111202000000', 'IPTU',
  '/*CONTA*/ STARTING WITH ''4112''', '/*CONTA*/ STARTING WITH ''1121''', '411210100', '112110100');
INSERT INTO TABRECEITA VALUES ('AL', '2017', '1112020000000102', 'IPTU',
  '/*CONTA*/ = ''411210100''', NULL, '411210100', NULL);

INSERT INTO GRUPO VALUES ('RR', '2016', '8.13-22', 1, '213110100', 'D');
INSERT INTO GRUPO VALUES ('RR', '2016', '8.13-22', 2, '213110400', 'C');
INSERT INTO GRUPO VALUES ('RR', '2016', '8.13-22', 3, '113110100', 'D');
INSERT INTO GRUPO VALUES ('RR', '2016', '8.13-22', 4, '211110100', 'D');
INSERT INTO GRUPO VALUES ('RR', '2016', '8.13-22', 5, '211110400', 'C');
INSERT INTO GRUPO VALUES ('RR', '2016', '8.13-22', 6, '218910100', 'D');
INSERT INTO GRUPO VALUES ('RR', '2016', '8.13-21', 7, '218810100', 'D');
INSERT INTO GRUPO VALUES ('RR', '2016', '8.13-21', 8, '218810400', 'C');
INSERT INTO GRUPO VALUES ('RR', '2017', '8.13-22', 1, '213110100', 'D');
INSERT INTO GRUPO VALUES ('RR', '2017', '8.13-22', 2, '213119999', 'C');
INSERT INTO GRUPO VALUES ('SP', '2016', '8.13-22', 1, '212110100', 'D');
INSERT INTO GRUPO VALUES ('SP', '2016', '8.13-22', 2, '212110400', 'C');

INSERT INTO ARQ_AUX VALUES (1, 'LEIAME.TXT', 'conteúdo do leiame');
INSERT INTO ARQ_AUX VALUES (2, 'D''AGUA.TXT', 'arquivo com apóstrofo');
INSERT INTO ARQ_AUX VALUES (3, 'VAZIO.TXT', NULL);
)SQL";

// Holds the two suite-wide databases and a fresh pair of connections for each test. The
// connections only receive parameters here, so opening them is left to the code under test.
class PCASPDados : public ::testing::Test {
protected:
    // Runs once for the suite. The accounting database gets a single CADCLI row with PCASP 'N',
    // and the chart database is built from pcasp.sql and then filled with kChartRows.
    static void SetUpTestSuite()
    {
        zorv = new FixtureDb({QStringLiteral("frame.sql"), QStringLiteral("pcasp_zorv.sql")},
                             QStringLiteral("ZORV2017.FDB"));
        zorv->runScript(QStringLiteral(
            "INSERT INTO CADCLI (CGC, CLNT1, MEXER, EST, PCASP) "
            "VALUES ('11.111.111/0001-11', 'PREFEITURA DEMO', '2017', 'QX', 'N')"));
        chart = new FixtureDb({QStringLiteral("pcasp.sql")}, QStringLiteral("TCE_PCASP.FDB"));
        chart->runScript(QString::fromUtf8(kChartRows));
    }
    // Deletes both fixtures and nulls the pointers so nothing dangles once the suite is over.
    static void TearDownTestSuite()
    {
        delete zorv;
        delete chart;
        zorv = chart = nullptr;
    }

    // Every test starts with fresh connections to the same databases and a counter for chart
    // connections. It also resets the client's PCASP flag to 'N', because
    // StateUsesPcaspByStartYear rewrites that flag case by case.
    void SetUp() override
    {
        Conexao.SetParams(zorv->params());
        ConexaoPCASP.SetParams(chart->params());
        // Counts only connections made through this test's ConexaoPCASP; the fixture's own
        // connection to the chart database is not counted.
        ConexaoPCASP.BeforeConnect = [this](db::Connection &) { ++pcaspConnects; };
        setClientPcasp("N");
    }

    // TPCASP::Create reads the databases straight away, so construction alone can throw or open
    // the chart connection (see MissingChartDatabaseFailsTheConstruction and the first count in
    // ChartConnectionIsClosedAfterEveryQuery).
    std::shared_ptr<IPCASP> make(const QString &estado, const QString &ano)
    {
        return TPCASP::Create(estado, ano, std::make_shared<TPCASPDataZORV>(Conexao, ConexaoPCASP));
    }

    // A null flag is written as SQL NULL, which lets the case table test a client whose PCASP
    // column is empty.
    static void setClientPcasp(const char *flag)
    {
        zorv->connection().ExecSQL(QStringLiteral("UPDATE CADCLI SET PCASP = ?"),
                                   {flag ? db::Value(flag) : db::Value()});
    }

    static FixtureDb *zorv;
    static FixtureDb *chart;
    db::Connection Conexao;
    db::Connection ConexaoPCASP;
    // Tests read this before and after a call to tell whether that call queried the chart
    // database.
    int pcaspConnects = 0;
};

FixtureDb *PCASPDados::zorv = nullptr;
FixtureDb *PCASPDados::chart = nullptr;

} // namespace

// Which state's tables serve for revenue, expense and plan.
TEST_F(PCASPDados, StandardStateChoiceByFlagsAndYear)
{
    // In each case, the state and year go to make. The other fields are the states whose tables
    // serve for revenue, expense and plan, plus whether the standard plan is reported.
    const struct {
        const char *uf, *ano, *receita, *despesa, *plano;
        bool planoPadrao;
    } cases[] = {
        {"RR", "2013", "SP", "SP", "SP", true},  // before 2014 whatever the flags
        {"PI", "2013", "SP", "SP", "SP", true},
        {"PB", "2013", "SP", "SP", "SP", true},
        {"PE", "2013", "PE", "PE", "SP", true},  // PE: the plan only
        {"RR", "2014", "RR", "RR", "RR", false}, // from 2014 the flags decide
        {"PE", "2014", "PE", "PE", "PE", false},
        {"MG", "2013", "SP", "MG", "SP", true},
        {"MG", "ano", "SP", "MG", "SP", true},   // the year is read only for RR, PI, PB, PE
        {"BA", "2017", "SP", "SP", "SP", true},
        {"SP", "2017", "SP", "SP", "SP", false}, // SP's own code, though its flag says no
        {"AM", "2017", "AM", "AM", "AM", false}, // 's', 'X' and NULL are no
        {"SC", "2017", "SC", "SC", "SC", false}, // no row
    };
    for (const auto &c : cases) {
        // Tags any failure with the case's state and year, since all cases share one set of EXPECT
        // lines.
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano);
        auto p = make(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano));
        EXPECT_EQ(p->getReceitaUFPadrao(), QString::fromLatin1(c.receita));
        EXPECT_EQ(p->getDespesaUFPadrao(), QString::fromLatin1(c.despesa));
        EXPECT_EQ(p->getPlanoUFPadrao(), QString::fromLatin1(c.plano));
        EXPECT_EQ(p->getEstadoUtilizaPlanoPadrao(), c.planoPadrao);
    }
    // A year that is not a number, or is empty, fails construction only for states whose year is
    // read. MG with "ano" in the table above builds without error.
    EXPECT_THROW(make(QStringLiteral("RR"), QStringLiteral("ano")), EConvertError);
    EXPECT_THROW(make(QStringLiteral("PE"), QStringLiteral("")), EConvertError);
}

// Construction opens the chart connection once, and getArqAux and getPlanoRP_Virada open it once
// each, which makes three. The connection is closed again after each query.
TEST_F(PCASPDados, ChartConnectionIsClosedAfterEveryQuery)
{
    auto p = make(QStringLiteral("MG"), QStringLiteral("2017"));
    EXPECT_EQ(pcaspConnects, 1);
    EXPECT_FALSE(ConexaoPCASP.Connected());
    EXPECT_TRUE(Conexao.Connected());  // the accounting connection stays open
    p->getArqAux(QStringLiteral("leiame.txt"));
    p->getPlanoRP_Virada(QStringLiteral("1"));
    EXPECT_EQ(pcaspConnects, 3);
    EXPECT_FALSE(ConexaoPCASP.Connected());
}

// With a missing chart file, construction throws EDatabaseError. By then the accounting database
// has been read and the chart connection has been tried exactly once.
TEST_F(PCASPDados, MissingChartDatabaseFailsTheConstruction)
{
    ConexaoPCASP.Params().database = chart->folder() + QStringLiteral("/NAO_EXISTE.FDB");
    EXPECT_THROW(make(QStringLiteral("SP"), QStringLiteral("2017")), EDatabaseError);
    EXPECT_TRUE(Conexao.Connected());  // the accounting database was read first
    EXPECT_EQ(pcaspConnects, 1);

    // The accounting database comes first: when it fails the chart is never reached.
    ConexaoPCASP.SetParams(chart->params());
    // Conexao is still open from the first make, so it is closed here so that the next make has to
    // connect through the missing path.
    Conexao.Close();
    Conexao.Params().database = zorv->folder() + QStringLiteral("/NAO_EXISTE.FDB");
    // Reset so the count below covers only the second make.
    pcaspConnects = 0;
    EXPECT_THROW(make(QStringLiteral("SP"), QStringLiteral("2017")), EDatabaseError);
    // No attempt on the chart connection: the failure on the accounting database stops
    // construction first.
    EXPECT_EQ(pcaspConnects, 0);
}

// Whether the state uses the PCASP: exerc_inicial compared as text, and the PA
// 2014 exception for clients that keep the PCASP.
TEST_F(PCASPDados, StateUsesPcaspByStartYear)
{
    // clientFlag is written to CADCLI.PCASP before each case. utiliza and subdesdobro are the
    // expected answers of getEstadoUtilizaPcasp and getEstadoUtilizaSubdesdobro.
    const struct {
        const char *uf, *ano, *clientFlag;
        bool utiliza, subdesdobro;
    } cases[] = {
        {"PA", "2014", "S", true, true},    // PA 2014 with the client's flag: no query
        {"PA", "2014", "N", false, false},  // '2015' > '2014'
        {"PA", "2014", nullptr, false, false},
        {"PA", "2015", "S", true, true},
        {"MT", "2013", "S", false, false},
        {"MT", "2014", "N", true, true},
        {"PR", "2017", "N", true, true},
        {"PR", "99", "N", true, true},      // text comparison: '2016' < '99'
        {"SP", "2017", "N", true, false},   // SP has no sub-items
        {"AM", "2010", "N", true, false},   // NULL start year
        {"TO", "2010", "N", true, true},    // no row: uses the PCASP
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano);
        // Written before make, so the object built for this case sees the flag.
        setClientPcasp(c.clientFlag);
        auto p = make(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano));
        // Taken after construction, so the count measures only the two getters. They need one
        // chart query between them, or none in the PA 2014 exception, which shows that the answer
        // of the first getter is kept for the second.
        const int before = pcaspConnects;
        EXPECT_EQ(p->getEstadoUtilizaPcasp(), c.utiliza);
        EXPECT_EQ(p->getEstadoUtilizaSubdesdobro(), c.subdesdobro);
        // The exception needs PA, year 2014 and a flag of exactly 'S'. The null check comes first
        // because std::string cannot be built from a null pointer.
        const bool paException = std::string(c.uf) == "PA" && std::string(c.ano) == "2014" && c.clientFlag
                                 && std::string(c.clientFlag) == "S";
        EXPECT_EQ(pcaspConnects - before, paException ? 0 : 1);
    }
}

// With no CADCLI row at all, PA 2014 reports false, the same as a flag of 'N'. EXPECT_FALSE does
// not end the test, so the row is re-inserted for the later tests unless make itself throws.
TEST_F(PCASPDados, ClientWithoutRecordIsNotOnPcasp)
{
    zorv->connection().ExecSQL(QStringLiteral("DELETE FROM CADCLI"));
    auto p = make(QStringLiteral("PA"), QStringLiteral("2014"));
    EXPECT_FALSE(p->getEstadoUtilizaPcasp());
    zorv->runScript(QStringLiteral(
        "INSERT INTO CADCLI (CGC, CLNT1, MEXER, EST, PCASP) "
        "VALUES ('11.111.111/0001-11', 'PREFEITURA DEMO', '2017', 'QX', 'N')"));
}

// The first answer is kept by the object. After MG's start year becomes '2000', the same object
// still says false without opening the chart connection, while a new object reads the new year and
// says true. The year goes back to '2015' at the end.
TEST_F(PCASPDados, StateUsesPcaspIsWorkedOutOnce)
{
    auto p = make(QStringLiteral("MG"), QStringLiteral("2014"));
    EXPECT_FALSE(p->getEstadoUtilizaPcasp());
    chart->connection().ExecSQL(QStringLiteral("UPDATE ESTADOS_PCASP SET EXERC_INICIAL = '2000' WHERE UF = 'MG'"));
    const int before = pcaspConnects;
    EXPECT_FALSE(p->getEstadoUtilizaPcasp());
    EXPECT_EQ(pcaspConnects, before);
    EXPECT_TRUE(make(QStringLiteral("MG"), QStringLiteral("2014"))->getEstadoUtilizaPcasp());
    chart->connection().ExecSQL(QStringLiteral("UPDATE ESTADOS_PCASP SET EXERC_INICIAL = '2015' WHERE UF = 'MG'"));
}

TEST_F(PCASPDados, RevenueLevelsAndMasksByClientStateAndYear)
{
    // nivel, mascara and novo are the expected getNivelReceita, getMascaraReceita and
    // getNovoEmentarioReceita. In these cases novo is false for 2017 and true for 2018 and 2019,
    // and both the level and the mask change along with it.
    const struct {
        const char *uf, *ano;
        int nivel;
        const char *mascara;
        bool novo;
    } cases[] = {
        {"MT", "2017", 8, R"(0000\.00\.00\.00\.00;1;_)", false},
        {"MT", "2018", 11, R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)", true},
        {"PA", "2017", 8, R"(0000\.00\.00\.00\.00;1;_)", false},
        {"PA", "2018", 9, R"(0000\.00\.0\.0\.00\.00;1;_)", true},
        {"AC", "2018", 9, R"(0000\.00\.0\.0\.00\.00;1;_)", true},
        {"SP", "2017", 7, R"(0000\.00\.00\.00;1;_)", false},
        {"SP", "2018", 8, R"(0000\.00\.0\.0\.00;1;_)", true},
        {"MG", "2017", 7, R"(0000\.00\.00\.00;1;_)", false},  // its own state, not the revenue state
        {"PR", "2017", 9, R"(0000\.00\.00\.00\.00\.00;1;_)", false},
        {"PR", "2018", 11, R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)", true},
        {"RO", "2017", 10, R"(0000\.00\.00\.00\.00\.00\.00;1;_)", false},
        {"RS", "2018", 11, R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)", true},
        {"TO", "2017", 11, R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)", false},
        {"AL", "2019", 11, R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano);
        auto p = make(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano));
        EXPECT_EQ(p->getNivelReceita(), c.nivel);
        EXPECT_EQ(p->getMascaraReceita(), QString::fromLatin1(c.mascara));
        EXPECT_EQ(p->getNovoEmentarioReceita(), c.novo);
    }
    // A bad year does not stop SP from being built. Every getter that needs the year then throws
    // EConvertError, while getCampos_ContaCorrente still answers without it.
    auto bad = make(QStringLiteral("SP"), QStringLiteral("ano"));
    EXPECT_THROW(bad->getNivelReceita(), EConvertError);
    EXPECT_THROW(bad->getMascaraReceita(), EConvertError);
    EXPECT_THROW(bad->getNovoEmentarioReceita(), EConvertError);
    EXPECT_THROW(bad->getPlanoRP_Virada(QStringLiteral("213110100")), EConvertError);
    EXPECT_EQ(bad->getCampos_ContaCorrente(0, QStringLiteral("A")).toStringList(),
              QStringList({"UG", "BALCO", "ISF"}));
}

// Any state code is accepted here, whatever its case and not only the object's own. The lengths
// match the zero suffixes that TCatec::ToString appends for the same states in the rules tests.
TEST_F(PCASPDados, SubItemLengthOfAState)
{
    auto p = make(QStringLiteral("SP"), QStringLiteral("2017"));
    const struct {
        const char *uf;
        int length;
    } cases[] = {{"AL", 8}, {"to", 8}, {"RO", 6}, {"rs", 6}, {"MT", 4},
                 {"PA", 4}, {"PR", 4}, {"SP", 2}, {"ac", 2}};
    for (const auto &c : cases)
        EXPECT_EQ(p->getSubdesdobroLength(QString::fromLatin1(c.uf)), c.length) << c.uf;
    EXPECT_THROW(p->getSubdesdobroLength(QStringLiteral("QX")), Exception);
}

TEST_F(PCASPDados, ExpenseRuleOfACategory)
{
    auto mt = make(QStringLiteral("MT"), QStringLiteral("2017"));
    // MT's suffix is four zeros, so 339039 + 01 + 0000 gives the first MT row. With a sixth part
    // 05 the suffix is replaced, giving 3390390105, the second MT row, whose debit account ends in
    // 105.
    auto r = mt->getFiltroDespesa(QStringLiteral("3.3.90.39.01"));  // looked up as 339039010000
    EXPECT_EQ(r->filtroDebito(), QStringLiteral("BALCO LIKE '6221301%' OR BALCO = '622130400'"));
    EXPECT_EQ(r->filtroCredito(), QStringLiteral("BALCO = '622110000' AND /*conta*/ IS NULL"));
    EXPECT_EQ(r->contaDebito(), QStringLiteral("332310100"));
    EXPECT_EQ(r->contaCredito(), QStringLiteral("213110100"));

    // A sixth part takes the place of the state's suffix.
    EXPECT_EQ(mt->getFiltroDespesa(QStringLiteral("3.3.90.39.01.05"))->contaDebito(),
              QStringLiteral("332310105"));

    // BA follows the standard expense table, with its own suffix "00".
    auto ba = make(QStringLiteral("BA"), QStringLiteral("2017"));
    // BA's expense state is SP, as the first test shows. SP's two-zero suffix turns the category
    // into 3390390100, the SP row.
    EXPECT_EQ(ba->getFiltroDespesa(QStringLiteral("3.3.90.39.01"))->filtroDebito(),
              QStringLiteral("SUBSTRING(BALCO FROM 1 FOR 9) = '622130100'"));

    // An unknown category, one containing an apostrophe, and an empty string all return a rule
    // with four empty fields instead of raising an error.
    for (const char *none : {"3.3.90.39.02", "3.3'.90.39.01", ""}) {
        auto e = mt->getFiltroDespesa(QString::fromLatin1(none));
        EXPECT_TRUE(e->filtroDebito().isEmpty() && e->filtroCredito().isEmpty()
                    && e->contaDebito().isEmpty() && e->contaCredito().isEmpty())
            << none;
    }
    // MT's rows exist for 2017 only, so 2016 finds nothing and the account is empty.
    EXPECT_EQ(make(QStringLiteral("MT"), QStringLiteral("2016"))
                  ->getFiltroDespesa(QStringLiteral("3.3.90.39.01"))->contaDebito(),
              QString());
    // A state code that StringToUF rejects makes the call throw Exception.
    EXPECT_THROW(make(QStringLiteral("QX"), QStringLiteral("2017"))->getFiltroDespesa(QStringLiteral("3.3.90.39.01")),
                 Exception);
}

// The revenue code loses its dots and is cut to the state's length, and the placeholders become
// BALCO as in the expense rules.
TEST_F(PCASPDados, RevenueRuleOfACode)
{
    auto pr = make(QStringLiteral("PR"), QStringLiteral("2017"));
    // PR keeps 12 digits: 111202000000010 becomes 111202000000.
    auto r = pr->getFiltroReceita(QStringLiteral("1.1.1.2.02.00.00.00.01"));  // cut to 111202000000
    EXPECT_EQ(r->FILTRO_BALCO_PATRIM_V(), QStringLiteral("BALCO STARTING WITH '4112'"));
    EXPECT_EQ(r->FILTRO_BALCO_PATRIM_C(), QStringLiteral("BALCO STARTING WITH '1121'"));
    EXPECT_EQ(r->CONTA_BALCO_PATRIM_V(), QStringLiteral("411210100"));
    EXPECT_EQ(r->CONTA_BALCO_PATRIM_C(), QStringLiteral("112110100"));

    auto al = make(QStringLiteral("AL"), QStringLiteral("2017"));
    // AL keeps 16 digits, so 111202000000010203 becomes 1112020000000102. The row's NULL credit
    // filter comes back as an empty string.
    auto a = al->getFiltroReceita(QStringLiteral("1112.02.00.00.00.01.02.03"));  // cut to 16
    EXPECT_EQ(a->CONTA_BALCO_PATRIM_V(), QStringLiteral("411210100"));
    EXPECT_EQ(a->FILTRO_BALCO_PATRIM_C(), QString());

    // When no row matches, the returned rule is still dereferenced here, and its fields are simply
    // empty.
    auto none = al->getFiltroReceita(QStringLiteral("9.9.9"));
    EXPECT_TRUE(none->CONTA_BALCO_PATRIM_V().isEmpty() && none->FILTRO_BALCO_PATRIM_V().isEmpty());
}

// The partner account in the previous year's pairs of event 8.13-22 of the plan state.
TEST_F(PCASPDados, PartnerAccountOfTheRollover)
{
    // The object is for 2017, but the pairs come from RR's 2016 rows. 213110100 (order 1, D) pairs
    // with 213110400 (order 2, C), and 211110100 (order 4, D) with 211110400 (order 5, C). The
    // code is matched exactly, so a leading blank finds nothing.
    auto rr = make(QStringLiteral("RR"), QStringLiteral("2017"));
    const struct {
        const char *balco, *partner;
    } cases[] = {
        {"213110100", "213110400"},  // the 2016 pair, not 2017's
        {"211110100", "211110400"},
        {"213110400", ""},           // a credit row
        {"218910100", ""},           // a debit row with no row after it
        {"113110100", ""},           // not an account of group 2
        {"218810100", ""},           // another event
        {"212110100", ""},           // another state's pair
        {" 213110100", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rr->getPlanoRP_Virada(QString::fromLatin1(c.balco)), QString::fromLatin1(c.partner))
            << c.balco;
    // A state on the standard plan reads SP's pairs.
    EXPECT_EQ(make(QStringLiteral("BA"), QStringLiteral("2017"))->getPlanoRP_Virada(QStringLiteral("212110100")),
              QStringLiteral("212110400"));
}

// Names are compared in capitals, so any casing finds LEIAME.TXT, and a name with an apostrophe is
// found too. A row whose content is NULL reads the same as a missing file.
TEST_F(PCASPDados, AuxiliaryFileByNameInCapitals)
{
    auto p = make(QStringLiteral("SP"), QStringLiteral("2017"));
    const QVariant leiame = p->getArqAux(QStringLiteral("leiame.txt"));
    // ASSERT rather than EXPECT, because the byte comparison below only makes sense when a
    // QByteArray came back.
    ASSERT_EQ(leiame.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(leiame.toByteArray(), QByteArray("conte\xfa" "do do leiame"));  // WIN1252 bytes as stored
    EXPECT_EQ(p->getArqAux(QStringLiteral("LeiaMe.Txt")), leiame);
    EXPECT_FALSE(p->getArqAux(QStringLiteral("d'agua.txt")).isNull());
    EXPECT_TRUE(p->getArqAux(QStringLiteral("nenhum.txt")).isNull());
    EXPECT_TRUE(p->getArqAux(QStringLiteral("vazio.txt")).isNull());
}

// The columns come from the plan state's table. An invalid QVariant means that table has no
// columns for this number and kind. Otherwise the value reads as a string list, or as a string of
// qualified names separated by a comma and a blank.
TEST_F(PCASPDados, DetailColumnsOfThePlanState)
{
    // MG follows the standard plan: SP's table.
    auto mg = make(QStringLiteral("MG"), QStringLiteral("2014"));
    EXPECT_EQ(mg->getCampos_ContaCorrente(8, QStringLiteral("A")).toStringList().last(),
              QStringLiteral("TIPOATO"));
    auto mt = make(QStringLiteral("MT"), QStringLiteral("2015"));
    EXPECT_FALSE(mt->getCampos_ContaCorrente(28, QStringLiteral("A")).isValid());
    EXPECT_FALSE(mt->getCampos_ContaCorrente(3, QStringLiteral("G")).isValid());
    auto pi = make(QStringLiteral("PI"), QStringLiteral("2016"));
    EXPECT_TRUE(pi->getCampos_ContaCorrente(11, QStringLiteral("S")).toString().endsWith(
        QStringLiteral("CONDIA_TCE.NUMLIQ")));
    auto pe = make(QStringLiteral("PE"), QStringLiteral("2013"));  // PE before 2014: SP's plan
    EXPECT_FALSE(pe->getCampos_ContaCorrente(7, QStringLiteral("G")).isValid());
}

// The data object can be handed a dataset and provider of its own. getData runs a parameterized
// chart query and returns rows that stay readable after the dataset and the chart connection are
// closed. getDataZORV queries the accounting database and leaves that connection open.
TEST_F(PCASPDados, DataAccessReturnsDetachedRowsAndUsesTheGivenDataset)
{
    db::ConnectionProvider provider(ConexaoPCASP);
    db::DataSet CdsPCasp(QStringLiteral("CdsPCasp"));
    CdsPCasp.SetProvider(&provider);
    TPCASPDataZORV dados(Conexao, ConexaoPCASP, &CdsPCasp);

    auto rows = dados.getData(QStringLiteral("select uf, exerc_inicial from ESTADOS_PCASP where uf in (?, ?) order by uf"),
                              {QStringLiteral("MT"), QStringLiteral("PA")});
    // Both are already closed, yet the rows returned are read below.
    EXPECT_FALSE(CdsPCasp.Active());
    EXPECT_FALSE(ConexaoPCASP.Connected());
    ASSERT_EQ(rows->RecordCount(), 2);
    rows->First();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("UF")).AsString(), QStringLiteral("MT"));
    rows->Next();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("EXERC_INICIAL")).AsString(), QStringLiteral("2015"));

    auto cli = dados.getDataZORV(QStringLiteral("select est, mexer from cadcli"));
    EXPECT_EQ(cli->RecordCount(), 1);
    EXPECT_TRUE(Conexao.Connected());

    // A bad column raises EDatabaseError on either database, and the same object then answers the
    // next query, whose count shows all three ARQ_AUX rows.
    EXPECT_THROW(dados.getData(QStringLiteral("select nada from ESTADOS_PCASP")), EDatabaseError);
    EXPECT_THROW(dados.getDataZORV(QStringLiteral("select nada from cadcli")), EDatabaseError);
    // Still usable after a failure.
    EXPECT_EQ(dados.getData(QStringLiteral("select count(*) from ARQ_AUX"))->Fields(0).AsInteger(), 3);
}

// For this test only, a chart database built with pcasp_demo.sql replaces the suite's chart. Its
// rows answer the plan, rollover, detail-column and file queries for QX, and point SC to SP's
// tables.
TEST_F(PCASPDados, DemoInstallationAnswers)
{
    FixtureDb demo({QStringLiteral("pcasp.sql"), QStringLiteral("pcasp_demo.sql")},
                   QStringLiteral("TCE_PCASP.FDB"));
    // Only the chart connection is switched; the accounting database is still the suite's.
    ConexaoPCASP.SetParams(demo.params());

    auto qx = make(QStringLiteral("QX"), QStringLiteral("2017"));
    EXPECT_EQ(qx->getPlanoUFPadrao(), QStringLiteral("QX"));
    EXPECT_FALSE(qx->getEstadoUtilizaPlanoPadrao());
    EXPECT_TRUE(qx->getEstadoUtilizaPcasp());
    EXPECT_EQ(qx->getPlanoRP_Virada(QStringLiteral("213110100")), QStringLiteral("213110200"));
    EXPECT_EQ(qx->getCampos_ContaCorrente(5, QStringLiteral("S")).toString(),
              QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.CODRE"));
    EXPECT_FALSE(qx->getArqAux(QStringLiteral("leiame.txt")).isNull());

    auto sc = make(QStringLiteral("SC"), QStringLiteral("2017"));
    EXPECT_EQ(sc->getPlanoUFPadrao(), QStringLiteral("SP"));
    EXPECT_EQ(sc->getFiltroDespesa(QStringLiteral("3.3.90.39.01"))->contaDebito(), QStringLiteral("332310100"));
    EXPECT_EQ(sc->getFiltroReceita(QStringLiteral("1.1.1.2.02.00.00"))->CONTA_BALCO_PATRIM_C(), QStringLiteral("112110100"));
    auto mt = make(QStringLiteral("MT"), QStringLiteral("2017"));
    EXPECT_EQ(mt->getFiltroDespesa(QStringLiteral("3.3.90.39.01"))->contaCredito(), QStringLiteral("213110100"));
    EXPECT_TRUE(mt->getEstadoUtilizaSubdesdobro());
}
