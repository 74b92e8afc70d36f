// The Levels tool's costs outside the pixel loop: the histogram pass over a 6000 × 4000
// picture (once per change of picture) and the curve sampled into its table (once per change
// of a mark). Its preview frames are in preview.cpp with the other tools.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/CompactBitmap.h"
#include "engine/LevelsModule.h"

namespace {

std::shared_ptr<CompactBitmap> photo() {
    static std::shared_ptr<CompactBitmap> store = [] {
        auto s = CompactBitmap::initWithPixelSize(6000, 4000);
        std::mt19937 random(3);
        for (int y = 0; y < 4000; ++y)
            for (int i = 0; i < 3 * 6000; ++i)
                s->bitmapData()[size_t(y) * s->bytesPerRow() + i] = uint8_t(i / 7 + y / 5 + (random() & 15));
        return s;
    }();
    return store;
}

void BM_LevelsHistogram6000x4000(benchmark::State& state) {
    LevelsModule tool;
    tool.setCurrentBitmap(photo());
    for (auto _ : state) tool.currentBitmapChanged(nullptr);
    benchmark::DoNotOptimize(tool.levelsView()->histogram().data());
}
BENCHMARK(BM_LevelsHistogram6000x4000)->Unit(benchmark::kMillisecond);

void BM_LevelsTransferTable(benchmark::State& state) {
    LevelsModule tool;
    tool.typeIntoField("Mark2", "40");
    for (auto _ : state) {
        tool.parametersChanged(nullptr);
        benchmark::DoNotOptimize(tool.transfer()[100]);
    }
}
BENCHMARK(BM_LevelsTransferTable)->Unit(benchmark::kMicrosecond);

}  // namespace
