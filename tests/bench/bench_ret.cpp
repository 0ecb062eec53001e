// Ret over the fields of typical remittance lines: codes, free text with
// accents, amounts, dates and plain text, in the proportions of the layouts.
#include "Funcoes.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

struct Field {
    QString tipo;
    QString campo;
    int tamanho;
};

std::vector<Field> typicalFields()
{
    const QString N = "N", C = "C", V = "V", D = "D", S = "S";
    return {
        // a commitment line
        {N, "2017", 4}, {N, "02", 2}, {N, "12.345-6", 8}, {N, "000123", 6},
        {N, "12.345.678/0001-90", 14}, {C, "Prefeitura Municipal de São João da Boa Vista", 50},
        {C, "Aquisição de material de expediente para a Secretaria de Educação & Cultura", 255},
        {V, "1234,5", 16}, {V, "987654,32", 16}, {V, "-0,01", 16}, {V, "", 16},
        {D, "31/01/2017", 8}, {D, "", 8}, {S, "Rua das Flores, 123", 40}, {S, "", 10},
        // a payment line
        {N, "1", 2}, {N, "", 4}, {N, "3.3.90.30", 8}, {C, "José Antônio Gonçalves", 60},
        {V, "15000", 16}, {V, "2,675", 16}, {D, "15/02/2017 00:00:00", 8},
        {C, "Ordem de pagamento nº 145", 30}, {S, "CONTRATO 12/2017", 20},
    };
}

void BM_Ret(benchmark::State &state)
{
    const std::vector<Field> fields = typicalFields();
    for (auto _ : state) {
        for (const Field &f : fields) {
            QString r = Ret(f.tipo, f.campo, f.tamanho);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(fields.size()));
}
BENCHMARK(BM_Ret);

// One kind at a time, to see where the time goes.
void BM_RetKind(benchmark::State &state)
{
    const std::vector<Field> all = typicalFields();
    static const char *kinds[] = {"N", "C", "V", "D", "S"};
    const QString kind = kinds[state.range(0)];
    std::vector<Field> fields;
    for (const Field &f : all) {
        if (f.tipo == kind)
            fields.push_back(f);
    }
    for (auto _ : state) {
        for (const Field &f : fields) {
            QString r = Ret(f.tipo, f.campo, f.tamanho);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetLabel(kind.toStdString());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(fields.size()));
}
BENCHMARK(BM_RetKind)->DenseRange(0, 4);

} // namespace

BENCHMARK_MAIN();
