// Loading a large result into the in-memory dataset against a bare fetch of
// the same statement, in the same run: time of each, and the dataset's peak
// memory against the size of the fetched data.
//
// Goal: load <= 1.3 x bare fetch; peak memory <= 2 x fetched data.
// The fetched data is the bytes of the values as the server delivers them
// (fixed widths, VARCHAR as its 2-byte length and its bytes; null
// indicators left out), summed over all rows.
#include "BenchComum.h"
#include "db/DataSet.h"
#include "db/Firebird.h"
#include "support/FixtureDb.h"
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 1000000;

const char *const kSelect =
    "SELECT ID, EMPRESA, CODIGO, NOME, VALOR, DATA, DATAHORA, TAXA FROM BENCH";

struct Shared {
    std::unique_ptr<testsupport::FixtureDb> db;
    double dataBytes = 0;
    double fetchSeconds = 0;  // best of the alternating rounds
    double loadSeconds = 0;
    double peakBytes = 0;     // largest rise of the resident set while loading, over all loads
    double keptBytes = 0;     // resident set kept by a loaded dataset
};

Shared &shared()
{
    static Shared s;
    return s;
}

// Resident set and its high-water mark, in bytes (Linux; 0 elsewhere).
double statusBytes(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() * 1024.0;
    return 0;
}

// Starts a new high-water mark from the current resident set.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

db::Connection &connection()
{
    Shared &s = shared();
    if (!s.db) {
        s.db = std::make_unique<testsupport::FixtureDb>(QStringList{}, QStringLiteral("bench.fdb"));
        db::Connection &c = s.db->connection();
        c.ExecSQL("CREATE TABLE BENCH (ID INTEGER NOT NULL, EMPRESA SMALLINT, CODIGO CHAR(13), "
                  "NOME VARCHAR(60), VALOR NUMERIC(15,2), DATA DATE, DATAHORA TIMESTAMP, TAXA DOUBLE PRECISION)");
        c.ExecSQL(QStringLiteral(
                      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                      "WHILE (I < %1) DO BEGIN "
                      "INSERT INTO BENCH VALUES (:I, MOD(:I, 7), LPAD(:I, 13, '0'), "
                      "IIF(MOD(:I, 10) = 0, NULL, 'Fornecedor nº ' || :I || ' – São João'), "
                      ":I * 1.37, DATEADD(MOD(:I, 365) DAY TO DATE '2017-01-01'), "
                      "DATEADD(:I SECOND TO TIMESTAMP '2017-01-01 08:00:00'), :I / 7.0); "
                      "I = I + 1; END END")
                      .arg(kRows));
        // Size of the values as fetched: fixed widths plus each VARCHAR's bytes.
        auto cur = c.OpenCursor("SELECT COUNT(*), SUM(2 + COALESCE(OCTET_LENGTH(NOME), 0)) FROM BENCH");
        cur->Fetch();
        const double rows = double(std::get<int64_t>(cur->Get(0).storage()));
        const double varying = double(std::get<int64_t>(cur->Get(1).storage()));
        constexpr int fixedWidths = 4 + 2 + 13 + 8 + 4 + 8 + 8;
        s.dataBytes = rows * fixedWidths + varying;
    }
    return s.db->connection();
}

// One bare fetch of the whole result; seconds.
double bareFetch(db::Connection &c, int64_t &rows)
{
    const auto t0 = std::chrono::steady_clock::now();
    auto cur = c.OpenCursor(kSelect);
    rows = 0;
    while (cur->Fetch())
        ++rows;
    cur->Close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One load into a new dataset; seconds, and the memory it took.
double datasetLoad(db::Connection &c, int &rows, double &peak, double &kept)
{
    auto ds = std::make_unique<db::DataSet>(QStringLiteral("CDS"));
    const double before = statusBytes("VmRSS:");
    resetPeak();
    const auto t0 = std::chrono::steady_clock::now();
    c.Query(kSelect, {}, *ds);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    peak = statusBytes("VmHWM:") - before;
    kept = statusBytes("VmRSS:") - before;
    rows = ds->StorageRowCount();
    return seconds;
}

void BM_BareFetch(benchmark::State &state)
{
    db::Connection &c = connection();
    for (auto _ : state) {
        int64_t rows = 0;
        bareFetch(c, rows);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = kRows;
    state.counters["fetched_MB"] = shared().dataBytes / 1e6;
}

void BM_DataSetLoad(benchmark::State &state)
{
    db::Connection &c = connection();
    double peak = 0;
    double kept = 0;
    for (auto _ : state) {
        int rows = 0;
        double p = 0, k = 0;
        datasetLoad(c, rows, p, k);
        peak = std::max(peak, p);
        kept = std::max(kept, k);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    shared().peakBytes = std::max(shared().peakBytes, peak);
    shared().keptBytes = std::max(shared().keptBytes, kept);
    state.counters["rows"] = kRows;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["kept_MB"] = kept / 1e6;
    state.counters["peak_per_fetched"] = shared().dataBytes > 0 ? peak / shared().dataBytes : 0;
}

// The summary alternates the two, so that both see the same machine load,
// and keeps the best of each.
void summary()
{
    constexpr int kRounds = 5;
    db::Connection &c = connection();
    Shared &s = shared();
    s.fetchSeconds = s.loadSeconds = 1e100;
    for (int i = 0; i < kRounds; ++i) {
        int64_t fetched = 0;
        int loaded = 0;
        double peak = 0, kept = 0;
        s.fetchSeconds = std::min(s.fetchSeconds, bareFetch(c, fetched));
        s.loadSeconds = std::min(s.loadSeconds, datasetLoad(c, loaded, peak, kept));
        s.peakBytes = std::max(s.peakBytes, peak);
        s.keptBytes = std::max(s.keptBytes, kept);
    }
    std::printf("\nrows: %d, fetched data: %.1f MB\n", kRows, s.dataBytes / 1e6);
    std::printf("best of %d alternating rounds: bare fetch %.0f ms, dataset load %.0f ms, ratio %.2f "
                "(goal <= 1.30)\n",
                kRounds, s.fetchSeconds * 1e3, s.loadSeconds * 1e3, s.loadSeconds / s.fetchSeconds);
    std::printf("dataset peak: %.1f MB (%.2f x fetched data, goal <= 2.00), kept after load: %.1f MB\n",
                s.peakBytes / 1e6, s.peakBytes / s.dataBytes, s.keptBytes / 1e6);
    std::fflush(stdout);
}

// The fetch runs first: it also warms the engine's page cache, which the
// dataset's memory figure must not count.
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataSetLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return bench::principal(argc, argv, [] {
        summary();
        shared().db.reset();
    });
}
