// The tools' costs outside the preview's pixel loop (their frames are in preview.cpp): the
// rebuild of a tool's tables on every move of a control, Levels' histogram pass and curve
// table, Brightness's clipping hints over the whole picture (every new picture and every
// commit), and the whole-picture blur a user waits for when choosing Sharpness or Noise
// Reduction.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchPictures.h"
#include "engine/BrightnessModule.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/LevelsModule.h"
#include "engine/ModuleRegistry.h"
#include "engine/NoiseReductionModule.h"
#include "engine/SharpnessModule.h"

namespace {

// A field of the tool typed alternately with two texts, as a slider drags it back and forth.
struct Edit {
    const char *tool, *field, *first, *second;
};
const Edit edits[] = {
    {"Brightness", "Contrast", "35", "-20"}, {"Balance", "Angle", "35", "-20"},
    {"Saturation", "Saturation", "35", "-20"}, {"Tone", "Yellow", "35", "-20"},
    {"Sharpness", "Strength", "80", "120"},    {"NoiseReduction", "NoiseLevel", "8", "12"},
};

void tableRebuild(benchmark::State& state, const Edit& edit) {
    std::unique_ptr<Module> tool = ModuleRegistry::makeModule(edit.tool);
    if (!tool) return state.SkipWithError("no such tool");
    bool flip = false;
    for (auto _ : state)
        if (!tool->typeIntoField(edit.field, (flip = !flip) ? edit.first : edit.second))
            return state.SkipWithError("no such field");
}

const int registered = [] {
    for (const Edit& edit : edits)
        benchmark::RegisterBenchmark((std::string("TableRebuild/") + edit.tool).c_str(),
                                     [&edit](benchmark::State& state) { tableRebuild(state, edit); })
            ->Unit(benchmark::kMicrosecond);
    return 0;
}();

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

void BM_BrightnessClippingHints(benchmark::State& state) {
    BrightnessModule tool;
    const auto picture = photo();
    for (auto _ : state) {
        tool.setCurrentBitmap(picture);
        benchmark::DoNotOptimize(tool.cutoff().data());
        tool.setCurrentBitmap(nullptr);
    }
}
BENCHMARK(BM_BrightnessClippingHints)->Unit(benchmark::kMillisecond);

// Leaving the tool and choosing it again, once a 1920 × 1080 part of the picture was shown:
// the blurred copies are released and the whole picture is blurred anew.
template <class Tool>
void BM_Activation(benchmark::State& state) {
    HeadlessContext context;
    Tool tool;
    context.setBitmap(photo());
    context.setModule(&tool);
    context.setDivider(1, 0, -1e9);
    context.setShowsDivider(false);
    context.setShowsLabels(false);
    tool.inspectorDidChangeTo(nullptr, nullptr);
    tool.setPixelsWide(1920);
    tool.setPixelsHigh(1080);
    tool.setFrame(Rect(1000, 1000, 1920, 1080));
    tool.draw();
    for (auto _ : state) {
        tool.inspectorWillEnd(nullptr, nullptr);
        tool.inspectorDidChangeTo(nullptr, nullptr);
    }
}
BENCHMARK_TEMPLATE(BM_Activation, SharpnessModule)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Activation, NoiseReductionModule)->Unit(benchmark::kMillisecond);

}  // namespace
