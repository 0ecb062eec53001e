// The accounting-detail file for one entity on a synthetic month: ACCOUNTS
// accounts of the court's plan with a detail kind in ESPECIFIC (every kind from
// 1 to 33) and ROWS journal entries, beside the bare time of the same detail
// queries, opened and fetched without writing anything.
//
// Sizes come from the environment: LUMEQ_BENCH_ROWS (default 1000000) and
// LUMEQ_BENCH_ACCOUNTS (default 2000). The database is built once, before the
// benchmarks, with EXECUTE BLOCK inserts.
#include "BaseDados.h"
#include "Funcoes.h"
#include "Localizacao.h"
#include "generator/UGerar.h"
#include "generator/layouts/Layouts.h"
#include "generator/layouts/MovConDetalhe.h"
#include "pcasp/uIPCASP.h"
#include "support/Installation.h"
#include "bench/BenchComum.h"
#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using testsupport::Installation;

namespace {

struct Ambiente : bench::Ambiente {
    using bench::Ambiente::Ambiente;
    int linhas = 0;
    int contas = 0;
};

Ambiente &ambiente()
{
    static Ambiente *a = [] {
        auto *amb = new Ambiente(QStringList{QStringLiteral("generator.sql"), QStringLiteral("contabil.sql")});
        amb->linhas = bench::tamanho("LUMEQ_BENCH_ROWS", 1000000);
        amb->contas = bench::tamanho("LUMEQ_BENCH_ACCOUNTS", 2000);
        QElapsedTimer t;
        t.start();
        Installation &inst = *amb->inst;
        inst.exec(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (10, 'JOÃO DA SILVA', '529.982.247-25')"));
        inst.exec(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (11, 'EMPRESA ALFA LTDA', '11.222.333/0001-81')"));
        inst.exec(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.02.00', 'IPTU')"));
        inst.exec(QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, EMPRESA, PROCLIC, MODLIC) VALUES (1, 1, '001/2017', 'PP01')"));
        inst.exec(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, N1) VALUES ('800000000', 'SINTÉTICA', 'S', '800000000')"));
        // Accounts 8nnnnnnnn with kind (n mod 33) + 1.
        inst.exec(QStringLiteral(
                      "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE K INTEGER = 1; DECLARE B VARCHAR(30); BEGIN "
                      "WHILE (K <= N) DO BEGIN "
                      "  B = '8' || LPAD(CAST(K AS VARCHAR(8)), 8, '0'); "
                      "  INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, ESCRITURACAO, N1, N2, ESPECIFIC) "
                      "  VALUES (:B, 'CONTA ' || :K, 'A', 'S', '800000000', :B, '(' || (MOD(:K, 33) + 1) || ') DETALHE'); "
                      "  K = K + 1; "
                      "END END"),
                  {db::Value(amb->contas)});
        // Entries of March, spread over the accounts; ten detail combinations
        // per account.
        inst.exec(QStringLiteral(
                      "EXECUTE BLOCK (N INTEGER = ?, C INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE K INTEGER; "
                      "DECLARE V INTEGER; BEGIN "
                      "WHILE (I < N) DO BEGIN "
                      "  K = MOD(I, C) + 1; V = MOD(I / C, 10); "
                      "  INSERT INTO CONDIA_TCE (ID, UG, CODLO, BALCO, IE, DEBIT, CREDI, DATAE, FONCODIGO, BANCO, "
                      "    AGENCIA, CONTA, CDCATEC, CODRE, FORN_TIPO, FORN_IDENT, CODIF, LICIT, NUMLIC, DATA_XML, "
                      "    ANO_DOC, NDOC, CONTRATO, CONTRATO_ADIT, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
                      "    CDACAO, FICHA_DES, ANO_CONV, NUMCONV) "
                      "  VALUES (:I, 1, '02010' || MOD(:V, 3), '8' || LPAD(CAST(:K AS VARCHAR(8)), 8, '0'), 3 + MOD(:I, 26), "
                      "    MOD(:I, 1000) / 10.0, MOD(:I, 700) / 10.0, DATEADD(MOD(:I, 28) DAY TO DATE '2017-03-01'), "
                      "    '010' || :V, '00' || :V, '123' || :V, 'C-' || :V, '3.3.90.3' || :V, '1112.02.00', "
                      "    MOD(:V, 3) + 1, IIF(MOD(:V, 2) = 0, '529.982.247-25', '11.222.333/0001-81'), "
                      "    10 + MOD(:V, 2), '05', IIF(MOD(:V, 4) = 0, NULL, '00' || MOD(:V, 3) || '/2017'), "
                      "    DATE '2017-03-01', '2017', :V, :V || '/2017', NULL, '04', '12' || :V, '0010', '2.00' || :V, "
                      "    '2001', 8000 + :V, '2017', 'CV-' || :V); "
                      "  I = I + 1; "
                      "END END"),
                  {db::Value(amb->linhas), db::Value(amb->contas)});
        inst.exec(QStringLiteral("SET STATISTICS INDEX IX_CONDIA_TCE_BALCO"));
        std::fprintf(stderr, "synthetic database: %d entries over %d accounts built in %.1f s\n", amb->linhas,
                     amb->contas, t.elapsed() / 1000.0);
        amb->abreModulo();
        return amb;
    }();
    return *a;
}

void prepara(TGerador &G, const QString &pasta)
{
    bench::prepara(G, pasta, TGerador::CkContab, QStringLiteral("CONTÁBEIS"));
}

// The writer as the run calls it: account query, detail queries, lines.
void BM_MovConDetalhe(benchmark::State &state)
{
    Ambiente &a = ambiente();
    qint64 linhas = 0;
    for (auto _ : state) {
        TGerador G;
        prepara(G, a.saida.path());
        G.ArqREM = QStringLiteral("MOVCONDETALHE.REM");
        MOVCONDETALHE(G);
        linhas = G.LinhasGravadas;
    }
    state.counters["lines"] = double(linhas);
    state.counters["entries"] = a.linhas;
    state.counters["accounts"] = a.contas;
}
BENCHMARK(BM_MovConDetalhe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

struct ContaDetalhe {
    db::Value balco;
    db::Value empresa;
    int tipo;
};

// The accounts the writer walks, from its own account query.
const std::vector<ContaDetalhe> &contasDoMes()
{
    static const std::vector<ContaDetalhe> contas = [] {
        std::vector<ContaDetalhe> v;
        TSQLQuery &cds = DM->CdsAux2;
        cds.Close();
        cds.SetSQL(movcondetalhe::ConsultaContas(QStringLiteral("'03'"), QStringLiteral("2017"),
                                                 movcondetalhe::FiltroClasses(QStringLiteral("03"))));
        cds.Open();
        for (cds.First(); !cds.Eof(); cds.Next())
            v.push_back({cds.FieldByName(QStringLiteral("BALCO")).AsValue(),
                         cds.FieldByName(QStringLiteral("EMPRESA")).AsValue(),
                         PEGA_NUMERICO(cds.FieldByName(QStringLiteral("CC")).AsString()).toInt()});
        cds.Close();
        return v;
    }();
    return contas;
}

// Opens and fetches the detail queries of the first `n` accounts; the lines
// they give.
qint64 consultasDetalhe(size_t n, bool filtroDiario)
{
    const QString mes = QStringLiteral("'03'");
    const QString ano = QStringLiteral("2017");
    const QString filtro = movcondetalhe::FiltroClasses(QStringLiteral("03"));
    const std::vector<ContaDetalhe> &contas = contasDoMes();
    qint64 linhas = 0;
    for (size_t i = 0; i < n && i < contas.size(); ++i) {
        const ContaDetalhe &c = contas[i];
        const QString s = DM->PCASP_OBJ->getCampos_ContaCorrente(c.tipo, QStringLiteral("S")).toString();
        const QString g = DM->PCASP_OBJ->getCampos_ContaCorrente(c.tipo, QStringLiteral("G")).toString();
        std::vector<db::Value> params{c.balco};
        if (filtroDiario)
            params.push_back(c.balco);
        params.push_back(c.empresa);
        TSQLQuery &aux = DM->CdsAux;
        aux.Close();
        aux.SetSQL(movcondetalhe::ConsultaDetalhe(c.tipo, s, g, mes, ano, filtro, filtroDiario), std::move(params));
        aux.Open();
        linhas += aux.RecordCount();
    }
    return linhas;
}

// The same detail queries, opened and fetched, nothing else.
void BM_ConsultasDetalhe(benchmark::State &state)
{
    ambiente();
    qint64 linhas = 0;
    for (auto _ : state)
        linhas = consultasDetalhe(contasDoMes().size(), true);
    state.counters["lines"] = double(linhas);
    state.counters["accounts"] = double(contasDoMes().size());
}
BENCHMARK(BM_ConsultasDetalhe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Five detail queries with and without the account condition on the journal:
// without it each one reads the whole journal.
void BM_CincoConsultasDetalhe(benchmark::State &state)
{
    ambiente();
    const bool filtroDiario = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(consultasDetalhe(5, filtroDiario));
}
BENCHMARK(BM_CincoConsultasDetalhe)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The account query alone (part of the writer, not of the bare queries).
void BM_ConsultaContas(benchmark::State &state)
{
    ambiente();
    const QString filtro = movcondetalhe::FiltroClasses(QStringLiteral("03"));
    for (auto _ : state) {
        TSQLQuery &cds = DM->CdsAux2;
        cds.Close();
        cds.SetSQL(movcondetalhe::ConsultaContas(QStringLiteral("'03'"), QStringLiteral("2017"), filtro));
        cds.Open();
        benchmark::DoNotOptimize(cds.RecordCount());
    }
}
BENCHMARK(BM_ConsultaContas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
