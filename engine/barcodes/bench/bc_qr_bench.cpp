// A version-40 QR symbol (2,953 bytes at level L) encoded and outlined: with the automatic mask
// choice (eight masks scored), with a forced mask, and the outline step alone on its matrix.
#include "engine/barcodes/bc_barcode.h"
#include "engine/barcodes/bc_encoders.h"
#include "engine/barcodes/bc_outlines.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

std::u16string BenchText()
{
    std::mt19937 random(40);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::u16string text(2953, u'a');
    for (char16_t& c : text)
        c = static_cast<char16_t>(letter(random));
    return text;
}

void BenchQr(benchmark::State& state, int32_t mask)
{
    bcRegisterEncoders();
    CGeBarcode v;
    v.SetData(BenchText());
    v.ecLevel = 0;
    v.symbolWidth = 100.0;
    v.quietZone = 2.0;
    for (auto _ : state) {
        v.nextMask = mask;
        const bool made = CGeBarcode::Generate(nullptr, v, kBcQr, kBcGenerateDraw);
        benchmark::DoNotOptimize(made);
    }
    state.counters["version"] = v.symbolSize;
    state.counters["polygons"] = static_cast<double>(v.Polygons().Count());
}

void BM_Qr40AutomaticMask(benchmark::State& state)
{
    BenchQr(state, kBcMaskAutomatic);
}
BENCHMARK(BM_Qr40AutomaticMask)->Unit(benchmark::kMillisecond);

void BM_Qr40ForcedMask(benchmark::State& state)
{
    BenchQr(state, 2);
}
BENCHMARK(BM_Qr40ForcedMask)->Unit(benchmark::kMillisecond);

// The outlines of a 177 x 177 matrix of random modules, half of them dark.
void BM_Matrix177Outlines(benchmark::State& state)
{
    std::mt19937 random(177);
    BcMatrix m(177, 177);
    for (uint8_t& cell : m.cells)
        cell = static_cast<uint8_t>(random() & 1);
    for (auto _ : state) {
        CYqList list;
        benchmark::DoNotOptimize(bcMatrixToOutlines(m, false, list));
    }
}
BENCHMARK(BM_Matrix177Outlines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
