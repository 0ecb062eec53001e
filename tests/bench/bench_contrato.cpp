// The contract file for one entity on a synthetic month: CONTRACTS contracts
// signed in March and as many amendments registered in March (most contracts
// with an allocation, some amendments without end date, so that the row
// checks log), written by the real writer through the layout frame, next to
// the bare time of its query opened and fetched on the same dataset without
// writing anything. Goal: the writer within 1.3 times the bare query.
//
// Size from the environment: LUMEQ_BENCH_CONTRACTS (default 30000, so 60000
// lines). The database is built once, before the benchmarks.
#include "BaseDados.h"
#include "generator/UGerar.h"
#include "generator/layouts/AtosJuridicos.h"
#include "generator/layouts/Layouts.h"
#include "support/Installation.h"
#include "bench/BenchComum.h"
#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using testsupport::Installation;

namespace {

struct Ambiente : bench::Ambiente {
    using bench::Ambiente::Ambiente;
    int contratos = 0;
};

Ambiente &ambiente()
{
    static Ambiente *a = [] {
        auto *amb = new Ambiente(QStringList{QStringLiteral("generator.sql"), QStringLiteral("orcamento.sql"),
                                             QStringLiteral("contabil.sql"), QStringLiteral("despesa.sql"),
                                             QStringLiteral("juridico.sql")});
        amb->contratos = bench::tamanho("LUMEQ_BENCH_CONTRACTS", 30000);
        QElapsedTimer t;
        t.start();
        Installation &inst = *amb->inst;
        inst.exec(QStringLiteral("INSERT INTO DESFOR (CODIF, CODTIP, NOME, INSMF) VALUES (10, '02', 'JOÃO DA SILVA', '529.982.247-25')"));
        inst.exec(QStringLiteral("INSERT INTO DESFOR (CODIF, CODTIP, NOME, INSMF) VALUES (11, '01', 'EMPRESA ALFA LTDA', '11.222.333/0001-81')"));
        inst.exec(QStringLiteral(
                      "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE C VARCHAR(20); BEGIN "
                      "WHILE (I < N) DO BEGIN "
                      "  C = LPAD(CAST(MOD(:I, 10000) AS VARCHAR(8)), 4, '0') || '/' || (2017 + :I / 10000); "
                      "  INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, VALCON, DTASSI, OBJETI, NPROLI, ANO, VIGENF, "
                      "    DTPUBL, ATAREGPRECO, FLEGAL, TIPOCO) "
                      "  VALUES (:C, 1 + MOD(:I, 20) / 19, 10 + MOD(:I, 2), 1000 + MOD(:I, 997) * 13.37, "
                      "    DATEADD(MOD(:I, 28) DAY TO DATE '2017-03-01'), "
                      "    'FORNECIMENTO DE MATERIAL E PRESTAÇÃO DE SERVIÇOS - CONTRATO ' || :I, "
                      "    LPAD(CAST(MOD(:I, 500) AS VARCHAR(8)), 3, '0') || '/2017', '2017', DATE '2017-12-31', "
                      "    DATE '2017-03-02', IIF(MOD(:I, 5) = 0, 'S', 'N'), "
                      "    IIF(MOD(:I, 3) = 0, 'DISPENSA DE LICITAÇÃO', 'LEI 8.666/93 - LICITAÇÃO'), "
                      "    LPAD(CAST(MOD(:I, 9) AS VARCHAR(2)), 2, '0')); "
                      "  IF (MOD(:I, 4) <> 0) THEN "
                      "    INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA, CODLO) VALUES (:C, 1, '02010' || MOD(:I, 3)); "
                      "  INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, VALOR, DTLAN, DESCRICAO, SEQ_TERMO, "
                      "    DATAENCERRAMENTO) "
                      "  VALUES (:C, 'A' || :C, IIF(MOD(:I, 3) = 0, NULL, MOD(:I, 7) * 100 - 300), "
                      "    DATEADD(MOD(:I, 28) DAY TO DATE '2017-03-01'), 'ADITIVO DE PRAZO E VALOR DO CONTRATO ' || :C, "
                      "    1, IIF(MOD(:I, 2) = 0, NULL, DATE '2018-03-31')); "
                      "  I = I + 1; "
                      "END END"),
                  {db::Value(amb->contratos)});
        std::fprintf(stderr, "synthetic database: %d contracts and %d amendments built in %.1f s\n", amb->contratos,
                     amb->contratos, t.elapsed() / 1000.0);
        amb->abreModulo();
        return amb;
    }();
    return *a;
}

void prepara(TGerador &G, const QString &pasta)
{
    bench::prepara(G, pasta, TGerador::CkJurid, QStringLiteral("ATOS JURÍDICOS"));
}

// The writer as the run calls it: the query, the checks, the lines.
void BM_Contrato(benchmark::State &state)
{
    Ambiente &a = ambiente();
    qint64 linhas = 0;
    int erros = 0;
    for (auto _ : state) {
        TGerador G;
        prepara(G, a.saida.path());
        G.ArqREM = QStringLiteral("CONTRATO.REM");
        CONTRATO(G);
        linhas = G.LinhasGravadas;
        erros = G.ErrosGeral;
    }
    state.counters["lines"] = double(linhas);
    state.counters["errors"] = erros;
}
BENCHMARK(BM_Contrato)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same query on the same dataset, opened and fetched, nothing else.
void BM_ConsultaContrato(benchmark::State &state)
{
    ambiente();
    TGerador G;
    prepara(G, ambiente().saida.path());
    const QString sql = atosJuridicos::ConsultaContrato(G);
    qint64 linhas = 0;
    for (auto _ : state) {
        db::DataSet &cds = G.CDS();
        cds.Close();
        cds.SetCommandText(sql);
        cds.Open();
        linhas = cds.RecordCount();
    }
    state.counters["rows"] = double(linhas);
}
BENCHMARK(BM_ConsultaContrato)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
