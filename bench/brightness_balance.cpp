// Brightness and Balance on one 1920 × 1080 preview frame of a 6000 × 4000 picture, all of
// the frame on the adjusted side, at zoom 1 and 1/4; the rebuild of their tables (every move
// of a control); and Brightness's clipping hints over the whole picture (every new picture
// and every commit).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/BalanceModule.h"
#include "engine/BrightnessModule.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"

namespace {

// Built on the first call and shared by the benchmarks here. The sum wraps at 256: in row 0, i =
// 1792 gives 256 plus noise, stored as 0 to 15.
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

using Settings = std::vector<std::pair<std::string, std::string>>;

// Sets a tool up in a headless context, applies the settings and times only repeated draws of the
// same frame.
template <class Tool>
void frame(benchmark::State& state, const Settings& settings) {
    HeadlessContext context;
    context.setBitmap(photo());
    context.setShowsDivider(false);
    context.setShowsLabels(false);
    // Puts the divider far outside any frame used here, so it never splits one.
    context.setDivider(1, 0, -1e9);
    Tool tool;
    context.setModule(&tool);
    tool.inspectorDidChangeTo(nullptr, nullptr);
    for (const auto& [field, text] : settings) tool.typeIntoField(field, text);
    const float scale = float(state.range(0));
    tool.setPixelsWide(1920);
    tool.setPixelsHigh(1080);
    // The output stays 1920 × 1080 while the frame grows: scale 4 spans 7680 × 4320, hence zoom
    // 1/4.
    tool.setFrame(Rect(0, 0, 1920 * scale, 1080 * scale));
    tool.drawAt(Point{0, 0});  // the stores exist from here on
    for (auto _ : state) {
        tool.drawAt(Point{0, 0});
        benchmark::DoNotOptimize(tool.destination()->bitmapData());
    }
    // Called while tool and context both exist; the tool, declared later, is destroyed first.
    tool.moduleWillDeactivate();
}

void BM_BrightnessFrame(benchmark::State& state) {
    frame<BrightnessModule>(state, {{"Brightness", "10"}, {"Contrast", "25"}, {"Midtone", "-30"}});
}
BENCHMARK(BM_BrightnessFrame)->Arg(1)->Arg(4)->ArgName("zoomOut")->Unit(benchmark::kMillisecond);

void BM_BalanceFrame(benchmark::State& state) {
    frame<BalanceModule>(state, {{"Amount", "12"}, {"Angle", "200"}});
}
BENCHMARK(BM_BalanceFrame)->Arg(1)->Arg(4)->ArgName("zoomOut")->Unit(benchmark::kMillisecond);

// Needs no context or picture, so no drawing enters the time.
template <class Tool>
void tables(benchmark::State& state, const char* field) {
    Tool tool;
    bool flip = false;
    // Alternates "35" and "-20", starting with "35", so no pass types the value the one before it
    // left.
    for (auto _ : state) tool.typeIntoField(field, (flip = !flip) ? "35" : "-20");
}

void BM_BrightnessTableRebuild(benchmark::State& state) { tables<BrightnessModule>(state, "Contrast"); }
BENCHMARK(BM_BrightnessTableRebuild)->Unit(benchmark::kMicrosecond);

void BM_BalanceTableRebuild(benchmark::State& state) { tables<BalanceModule>(state, "Angle"); }
BENCHMARK(BM_BalanceTableRebuild)->Unit(benchmark::kMicrosecond);

void BM_BrightnessClippingHints(benchmark::State& state) {
    BrightnessModule tool;
    // Fetched before the loop, so building the picture is not timed.
    const auto picture = photo();
    for (auto _ : state) {
        tool.setCurrentBitmap(picture);
        // Reading the result inside the loop counts the work whether it is done on setting the
        // picture or on asking.
        benchmark::DoNotOptimize(tool.cutoff().data());
        // Clearing the picture makes the next pass start with a new one; this call is timed too.
        tool.setCurrentBitmap(nullptr);
    }
}
BENCHMARK(BM_BrightnessClippingHints)->Unit(benchmark::kMillisecond);

}  // namespace
