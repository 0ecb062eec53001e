// The commitment file for one entity on a synthetic month of ROWS
// commitments, beside the bare time of its query, opened and fetched without
// writing anything.
//
// The size comes from the environment: LUMEQ_BENCH_ROWS (default 200000).
// The database is built once, before the benchmarks, with an EXECUTE BLOCK.
#include "BaseDados.h"
#include "generator/UGerar.h"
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
    int linhas = 0;
};

Ambiente &ambiente()
{
    static Ambiente *a = [] {
        auto *amb = new Ambiente(QStringList{QStringLiteral("generator.sql"), QStringLiteral("orcamento.sql"),
                                             QStringLiteral("contabil.sql"), QStringLiteral("despesa.sql"),
                                             QStringLiteral("execucao.sql")});
        amb->linhas = bench::tamanho("LUMEQ_BENCH_ROWS", 200000);
        QElapsedTimer t;
        t.start();
        Installation &inst = *amb->inst;
        for (const char *sql : {
                 "INSERT INTO DESFOR (CODIF, CODTIP, NOME, INSMF) VALUES (1, '02', 'JOSÉ DA SILVA', '529.982.247-25')",
                 "INSERT INTO DESFOR (CODIF, CODTIP, NOME, INSMF) VALUES (2, '01', 'CONSTRUTORA ÁGUA LTDA', "
                 "'11.222.333/0001-81')",
                 "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2.001', 'ENSINO', '2')",
                 "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.01', 'MATERIAL DE CONSUMO')",
                 "INSERT INTO DESHIS (HISTO, NOME) VALUES (1, 'AQUISIÇÃO')",
                 "INSERT INTO CADCONV (CONVENIO, EMPRESA) VALUES (1, 1)",
                 "INSERT INTO CADLIC (NUMLIC, EMPRESA) VALUES (1, 1)",
             })
            inst.exec(QString::fromUtf8(sql));
        // Ten fiches per entity, entities 1 and 2.
        inst.exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE K INTEGER = 1; BEGIN "
            "WHILE (K <= 20) DO BEGIN "
            "  INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, PROJATIV, PROGRAMA, FONCODIGO, FUNCAO, "
            "    SUBFUNCAO, EXTRA) "
            "  VALUES (:K, 1 + MOD(:K, 2), '02', LPAD(MOD(:K, 10), 2, '0'), '00', '2.001', '0002', "
            "    IIF(MOD(:K, 7) = 0, NULL, '01.100.0000'), '12', '361', 'N'); "
            "  K = K + 1; "
            "END END"));
        // Commitments of March, with a history text and every kind of origin.
        inst.exec(QStringLiteral(
                      "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 1; BEGIN "
                      "WHILE (I <= N) DO BEGIN "
                      "  INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, CODIF, HISTO, CONVENIO, NUMLIC, CATEC, DATAE, VADEM, "
                      "    TPEM, NEMPG, PRODU, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CONTRATO, LICIT) "
                      "  VALUES (:I, IIF(MOD(:I, 10) = 0, :I - 1, NULL), 1 + MOD(:I, 20), 1 + MOD(:I, 2), 1, "
                      "    IIF(MOD(:I, 3) = 0, 1, NULL), IIF(MOD(:I, 4) = 0, 1, NULL), '3.3.90.30.01', "
                      "    DATEADD(MOD(:I, 28) DAY TO DATE '2017-03-01'), 100 + MOD(:I, 1000) / 10.0, "
                      "    IIF(MOD(:I, 10) = 0, 'AN', 'OR'), :I, "
                      "    'AQUISIÇÃO DE MATERIAL DE CONSUMO PARA AS ESCOLAS MUNICIPAIS, CONFORME PROCESSO ' || :I, "
                      "    '3', '3', '90', '30', '01', IIF(MOD(:I, 5) = 0, 'CT-' || :I, NULL), "
                      "    IIF(MOD(:I, 6) = 0, 'DISPENSA', 'PREGÃO')); "
                      "  I = I + 1; "
                      "END END"),
                  {db::Value(amb->linhas)});
        inst.exec(QStringLiteral("SET STATISTICS INDEX IX_DESPES_FICHA"));
        std::fprintf(stderr, "synthetic database: %d commitments built in %.1f s\n", amb->linhas,
                     t.elapsed() / 1000.0);
        amb->abreModulo();
        return amb;
    }();
    return *a;
}

// Keeps the query text of the run.
struct Captura : IGeradorView {
    QString sql;
    void SqlAdicionado(const QString &texto) override { sql = texto; }
};

void prepara(TGerador &G, const QString &pasta)
{
    bench::prepara(G, pasta, TGerador::CkExecucao, QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA"));
}

// The writer's query text, from the trace of one run.
const QString &consultaEmpenho()
{
    static const QString sql = [] {
        Captura c;
        TGerador G(&c);
        prepara(G, ambiente().saida.path());
        G.ArqREM = QStringLiteral("EMPENHO.REM");
        EMPENHO(G);
        // The trace puts a heading line and a blank one before the text,
        // three blank lines after it.
        QString t = c.sql.section(QLatin1Char('\n'), 2);
        return t.left(t.size() - QStringLiteral("\n \n \n ").size());
    }();
    return sql;
}

// The writer as the run calls it: query, entity filter, check, lines.
void BM_Empenho(benchmark::State &state)
{
    Ambiente &a = ambiente();
    qint64 linhas = 0;
    for (auto _ : state) {
        TGerador G;
        prepara(G, a.saida.path());
        G.ArqREM = QStringLiteral("EMPENHO.REM");
        EMPENHO(G);
        linhas = G.LinhasGravadas;
    }
    state.counters["lines"] = double(linhas);
    state.counters["commitments"] = a.linhas;
}
BENCHMARK(BM_Empenho)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same query, opened and fetched, nothing else.
void BM_ConsultaEmpenho(benchmark::State &state)
{
    ambiente();
    const QString &sql = consultaEmpenho();
    qint64 linhas = 0;
    for (auto _ : state) {
        TSQLQuery &cds = DM->CdsAux;
        cds.Close();
        cds.SetSQL(sql);
        cds.Open();
        linhas = cds.RecordCount();
        cds.Close();
    }
    state.counters["rows"] = double(linhas);
}
BENCHMARK(BM_ConsultaEmpenho)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
