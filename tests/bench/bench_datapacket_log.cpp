// Reading a validation log full of control characters: a log written before
// they were blanked holds "&#011;" references (read as blanks), a log of
// today "&#009;" (a TAB, kept). Both logs have the same size and the same
// number of references; reading should cost the same, in proportion to the
// file's size.
//
// Goal: the old log reads within 1.5 x the time of the new one, at every size.
// Sizes: LUMEQ_BENCH_REFERENCIAS references in all (default 400000, about
// 3 MB), 400 to a description.
#include "BenchComum.h"
#include "db/DataPacket.h"
#include "db/DataSet.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

constexpr int kPorDescricao = 400;

// The log of `referencias` TABs, saved as the program saves it; `antigo`
// turns each into the reference of a vertical tab.
QByteArray logComReferencias(int referencias, bool antigo)
{
    static std::map<int, QByteArray> feitos;
    QByteArray &xml = feitos[referencias];
    if (xml.isEmpty()) {
        db::DataSet log(QStringLiteral("CdsLog"));
        log.SetFieldDefs(TDM::LogFieldDefs());
        log.CreateDataSet();
        for (int feitas = 0, n = 1; feitas < referencias; ++n) {
            const int aqui = std::min(kPorDescricao, referencias - feitas);
            QString desc = QStringLiteral("CONTRATO %1 SEM OBJETO:").arg(n);
            for (int i = 0; i < aqui; ++i)
                desc += QLatin1Char('\t');
            feitas += aqui;
            log.Append();
            log.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("ERRO"));
            log.FieldByName(QStringLiteral("TIPOARQUIVO")).SetAsString(QStringLiteral("ATOS JURÍDICOS"));
            log.FieldByName(QStringLiteral("ARQUIVO")).SetAsString(QStringLiteral("CONTRATO.REM"));
            log.FieldByName(QStringLiteral("REGISTRO")).SetValue(n);
            log.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(desc);
            log.FieldByName(QStringLiteral("RESOLVER")).SetAsString(QStringLiteral("MÓDULO CONTRATOS - CADASTRO"));
            log.FieldByName(QStringLiteral("DATA")).SetValue(QDate(2017, 3, 31));
            log.FieldByName(QStringLiteral("HORA")).SetValue(QTime(18, 34, 56));
            log.Post();
        }
        xml = db::SaveToXml(log);
    }
    return antigo ? QByteArray(xml).replace("&#009;", "&#011;") : xml;
}

// Seconds of one read.
double le(const QByteArray &xml)
{
    db::DataSet ds(QStringLiteral("CdsLog"));
    const auto t0 = std::chrono::steady_clock::now();
    db::LoadFromXml(ds, xml);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(ds.RecordCount());
    return s;
}

// range(0): references; range(1): 1 for the old log.
void BM_LeLog(benchmark::State &state)
{
    const QByteArray xml = logComReferencias(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        state.SetIterationTime(le(xml));
    state.SetLabel(state.range(1) ? "&#011;" : "&#009;");
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.size());
    state.counters["MB"] = double(xml.size()) / 1e6;
}

void tamanhos(benchmark::internal::Benchmark *b)
{
    const int total = bench::tamanho("LUMEQ_BENCH_REFERENCIAS", 400000);
    for (const int n : {total / 4, total})
        for (const int antigo : {0, 1})
            b->Args({n, antigo});
}
BENCHMARK(BM_LeLog)->Apply(tamanhos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The two logs read in turn, so that both see the same machine load; the
// best of each.
void resumo()
{
    constexpr int kRodadas = 3;
    const int total = bench::tamanho("LUMEQ_BENCH_REFERENCIAS", 400000);
    std::printf("\n");
    for (const int n : {total / 4, total}) {
        const QByteArray novo = logComReferencias(n, false);
        const QByteArray antigo = logComReferencias(n, true);
        double tNovo = 1e100, tAntigo = 1e100;
        for (int i = 0; i < kRodadas; ++i) {
            tNovo = std::min(tNovo, le(novo));
            tAntigo = std::min(tAntigo, le(antigo));
        }
        std::printf("%d references, %.1f MB: \"&#009;\" %.0f ms, \"&#011;\" %.0f ms, ratio %.2f (goal <= 1.50)\n", n,
                    double(novo.size()) / 1e6, tNovo * 1e3, tAntigo * 1e3, tAntigo / tNovo);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    return bench::principal(argc, argv, resumo);
}
