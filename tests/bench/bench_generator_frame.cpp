// A synthetic layout of 500,000 rows through the real layout frame
// (Cria_Arquivo, SQL, Ret, GravaLinha, Incrementa, Fechar_Arquivo, Log on one
// row in ten, the window's message pump) next to a bare loop over the same
// rows that formats them with Ret and writes each line with one buffered
// write. Goal: the frame within 1.5 times the bare loop, and memory within
// twice the size of the fetched data.
#include "BaseDados.h"
#include "Funcoes.h"
#include "db/Firebird.h"
#include "db/Win1252.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/UGerar.h"
#include "support/FixtureDb.h"
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>

namespace {

// Row count the fixture inserts; BM_Frame checks its results against it, expecting 500000 written
// lines and 500000 / 10 = 50000 logged errors.
constexpr int kLinhas = 500000;

testsupport::FixtureDb &banco()
{
    // Built once on first use and never deleted, so every benchmark and iteration reads the same
    // rows. The block gives CODIGO 0 to kLinhas - 1, VALOR = I * 1.25 and a date cycling over 365
    // days, e.g. I = 400 gives day 35, 2017-02-05.
    static testsupport::FixtureDb *db = [] {
        auto *f = new testsupport::FixtureDb({QStringLiteral("frame.sql"), QStringLiteral("generator_sintetico.sql")});
        f->connection().ExecSQL(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO TESTE_REM (EMPRESA, CODIGO, NOME, VALOR, DATA) VALUES (1, :I, "
            "'FORNECEDOR ' || :I || ' AÇÃO Ç', :I * 1.25, DATEADD(MOD(:I, 365) DAY TO DATE '2017-01-01')); "
            "I = I + 1; END END")
                                    .arg(kLinhas));
        return f;
    }();
    return *db;
}

const QString kSql = QStringLiteral("SELECT EMPRESA, CODIGO, NOME, VALOR, DATA FROM TESTE_REM");

using enum Tipo;
// Field start plus width gives the next start: 1+6=7, 7+10=17, 17+60=77, 77+16=93, 93+8=101, and
// 101+2 ends at column 102, the record's length.
const Registro kRegistro{QStringLiteral("TESTE"), 102, {
    {1, 1, 6, N, col("EMPRESA")},
    {2, 7, 10, N, col("CODIGO")},
    {3, 17, 60, C, col("NOME")},
    {4, 77, 16, V, col("VALOR")},
    {5, 93, 8, D, col("DATA")},
    {6, 101, 2, N, fixo("1")},
}};

// Resident memory, current and peak since the last reset, in bytes.
long long statusKb(const char *chave)
{
    // Returns the number after "Key:"; stoll stops at the " kB" unit, and callers divide by 1024
    // for MB. Yields 0 when the file or key is absent.
    std::ifstream f("/proc/self/status");
    std::string linha;
    const std::string k = std::string(chave) + ":";
    while (std::getline(f, linha))
        if (linha.rfind(k, 0) == 0)
            return std::stoll(linha.substr(k.size()));
    return 0;
}
void zeraPico()
{
#ifdef __GLIBC__
    malloc_trim(0);  // what the last run freed goes back first
#endif
    // Writing 5 to clear_refs resets the kernel's peak resident size (VmHWM) to the current size,
    // so the next peak reading covers only this iteration.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Pumps messages as the generator window does.
struct View : IGeradorView {
    TIntervaloBomba bomba;
    void ProcessaMensagens() override
    {
        // processEvents runs only on the turns Vez allows, not on every call.
        if (bomba.Vez())
            QCoreApplication::processEvents();
    }
};

// Filled by BM_BareLoop, which is registered first; if BM_Frame runs alone these stay 0 and its
// ratio counters are left out.
double g_bareSegundos = 0;
double g_dadosMb = 0;      // growth of the first fetch into a dataset

void BM_BareLoop(benchmark::State &state)
{
    banco();
    QTemporaryDir dir;
    double total = 0;
    for (auto _ : state) {
        const long long antes = statusKb("VmRSS");
        const auto t0 = std::chrono::steady_clock::now();
        db::ConnectionProvider provider(banco().connection());
        db::DataSet cds(QStringLiteral("CDS"));
        cds.SetProvider(&provider);
        cds.SetCommandText(kSql);
        cds.Open();
        // Read right after Open, so the growth is the fetched dataset; the largest growth over the
        // iterations is kept.
        g_dadosMb = std::max(g_dadosMb, double(statusKb("VmRSS") - antes) / 1024.0);
        std::FILE *f = std::fopen(QFile::encodeName(dir.filePath(QStringLiteral("bare.rem"))).constData(), "wb");
        TGerador G;
        G.Mexer = QStringLiteral("2017");
        LinhaRegistro registro(kRegistro);
        for (cds.First(); !cds.Eof(); cds.Next()) {
            // Each line is encoded to Windows-1252 and ended with CRLF, one fwrite per row into
            // the stdio buffer.
            QByteArray linha = win1252::encode(registro(cds, G));
            linha.append("\r\n", 2);
            std::fwrite(linha.constData(), 1, size_t(linha.size()), f);
        }
        std::fclose(f);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Mean seconds per iteration, including open and fetch.
    g_bareSegundos = total / double(state.iterations());
    state.counters["fetched_MB"] = g_dadosMb;
    state.counters["rows"] = kLinhas;
}

void BM_Frame(benchmark::State &state)
{
    banco();
    QTemporaryDir dir;
    View view;
    double total = 0;
    double picoMb = 0;
    for (auto _ : state) {
        // Reset before the baseline so the later VmHWM reading covers this iteration only.
        zeraPico();
        const long long antes = statusKb("VmRSS");
        const auto t0 = std::chrono::steady_clock::now();
        {
            db::ConnectionProvider provider(banco().connection());
            db::DataSet cds(QStringLiteral("CDS"));
            db::DataSet log(QStringLiteral("CdsLog"));
            cds.SetProvider(&provider);
            cds.SetFilterCaseInsensitive(true);
            TGerador G(&view);
            G.SetDataSets(&cds, &log);
            G.ReiniciaLog();
            G.PreencheEscolheArq();
            G.EdPasta = dir.path() + QLatin1Char('/');
            G.TipoREM = QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA");
            G.EMPRESA = QStringLiteral("1");
            G.ArqREM = QStringLiteral("EMPENHO.REM");
            if (G.Cria_Arquivo()) {
                G.SQL(kSql, true);
                LinhaRegistro registro(kRegistro);
                // No Next here; the loop ends only because a call in its body advances cds.
                while (!cds.Eof()) {
                    // Every tenth record number gets a log entry, 50000 of 500000 rows, which the
                    // check below expects in ErrosGeral.
                    if (cds.RecNo() % 10 == 0)
                        G.Log(QStringLiteral("VALOR DO REGISTRO ") + cds.FieldByName(QStringLiteral("CODIGO")).AsString()
                                  + QStringLiteral(" FORA DA FAIXA"),
                              QStringLiteral("MÓDULO CONTABILIDADE - LANÇAMENTOS"), cds.RecNo());
                    G.GravaLinha(registro(cds, G));
                    G.Incrementa();
                }
                G.Fechar_Arquivo();
            }
            // Column 2 of the first file-list row holds the written line count as text, compared
            // with "500000".
            if (G.LstArqs.empty() || G.LstArqs[0].subItens.value(2) != QString::number(kLinhas)
                || G.ErrosGeral != kLinhas / 10)
                state.SkipWithError("the frame did not write every row");
            // Peak since the reset minus the starting resident size, in MB.
            picoMb = std::max(picoMb, double(statusKb("VmHWM") - antes) / 1024.0);
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double seg = total / double(state.iterations());
    state.counters["peak_MB"] = picoMb;
    state.counters["fetched_MB"] = g_dadosMb;
    if (g_bareSegundos > 0)
        state.counters["ratio_to_bare"] = seg / g_bareSegundos;
    if (g_dadosMb > 0)
        state.counters["memory_to_data"] = picoMb / g_dadosMb;
}

} // namespace

BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    // The application object exists for the whole run, so processEvents in View has an application
    // to work with.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
