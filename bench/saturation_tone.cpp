// Saturation and Tone on one 1920 × 1080 preview frame of a 6000 × 4000 picture, all of the
// frame on the adjusted side, at zoom 1 and 1/4; and the cost of rebuilding their tables,
// which happens on every move of a slider.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/SaturationModule.h"
#include "engine/ToneModule.h"

namespace {

std::shared_ptr<CompactBitmap> photo() {
    // Built on the first call and then shared by the frame benchmarks; the fixed seed gives the
    // same pixels in every run.
    static std::shared_ptr<CompactBitmap> store = [] {
        auto s = CompactBitmap::initWithPixelSize(6000, 4000);
        std::mt19937 random(3);
        // Each byte is a ramp along the row and down the picture plus noise of 0 to 15, wrapped at
        // 256: i = 700, y = 500 gives 100 + 100 + noise, so 200 to 215.
        for (int y = 0; y < 4000; ++y)
            for (int i = 0; i < 3 * 6000; ++i)
                s->bitmapData()[size_t(y) * s->bytesPerRow() + i] = uint8_t(i / 7 + y / 5 + (random() & 15));
        return s;
    }();
    return store;
}

using Settings = std::vector<std::pair<std::string, std::string>>;

template <class Tool>
void frame(benchmark::State& state, const Settings& settings) {
    HeadlessContext context;
    // The shared picture goes in without a copy, since this benchmark only draws and never
    // commits.
    context.setBitmap(photo());
    context.setShowsDivider(false);
    context.setShowsLabels(false);
    // The divider lies far to the left of the frame, which leaves no pixel on the unadjusted side.
    context.setDivider(1, 0, -1e9);
    Tool tool;
    context.setModule(&tool);
    tool.inspectorDidChangeTo(nullptr, nullptr);
    for (const auto& [field, text] : settings) tool.typeIntoField(field, text);
    const float scale = float(state.range(0));
    tool.setPixelsWide(1920);
    tool.setPixelsHigh(1080);
    // The output stays 1920 × 1080 while the frame grows with the scale: at 4 it spans 7680 ×
    // 4320, more than the 6000 × 4000 picture, so part of that output lies outside the picture.
    tool.setFrame(Rect(0, 0, 1920 * scale, 1080 * scale));
    tool.drawAt(Point{0, 0});  // the stores exist from here on
    for (auto _ : state) {
        tool.drawAt(Point{0, 0});
        benchmark::DoNotOptimize(tool.destination()->bitmapData());
    }
    tool.moduleWillDeactivate();
}

void BM_SaturationFrame(benchmark::State& state) { frame<SaturationModule>(state, {{"Saturation", "40"}}); }
BENCHMARK(BM_SaturationFrame)->Arg(1)->Arg(4)->ArgName("zoomOut")->Unit(benchmark::kMillisecond);

void BM_ToneFrame(benchmark::State& state) {
    frame<ToneModule>(state, {{"Red", "50"}, {"Yellow", "-20"}, {"Green", "10"}, {"Cyan", "-40"},
                              {"Blue", "30"}, {"Magenta", "-10"}});
}
BENCHMARK(BM_ToneFrame)->Arg(1)->Arg(4)->ArgName("zoomOut")->Unit(benchmark::kMillisecond);

template <class Tool>
void tables(benchmark::State& state, const char* field) {
    Tool tool;
    bool flip = false;
    // The two texts alternate, starting with 35, so every pass really changes the field's value.
    // No context or picture is attached, which keeps drawing out of the time.
    for (auto _ : state) tool.typeIntoField(field, (flip = !flip) ? "35" : "-20");
}

void BM_SaturationTableRebuild(benchmark::State& state) { tables<SaturationModule>(state, "Saturation"); }
BENCHMARK(BM_SaturationTableRebuild)->Unit(benchmark::kMicrosecond);

void BM_ToneTableRebuild(benchmark::State& state) { tables<ToneModule>(state, "Yellow"); }
BENCHMARK(BM_ToneTableRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
