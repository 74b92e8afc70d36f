// Sharpness and Noise Reduction on a camera-sized picture: activation (the whole-picture blur a
// user waits for when choosing the tool) and one 1920 × 1080 preview frame at 1:1 after a
// slider move (a new table). Frames at the defaults and after scrolling are in preview.cpp.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/NoiseReductionModule.h"
#include "engine/SharpnessModule.h"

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

// A tool active on the photograph, its whole view adjusted, no divider line or labels.
template <class Tool>
struct Session {
    HeadlessContext context;
    Tool tool;
    Session() {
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
    }
};

void changeSetting(SharpnessModule& tool, int i) { tool.typeIntoField("Strength", i % 2 ? "80" : "120"); }
void changeSetting(NoiseReductionModule& tool, int i) { tool.typeIntoField("NoiseLevel", i % 2 ? "8" : "12"); }

template <class Tool>
void BM_Activation(benchmark::State& state) {
    Session<Tool> session;
    for (auto _ : state) {
        session.tool.inspectorWillEnd(nullptr, nullptr);
        session.tool.inspectorDidChangeTo(nullptr, nullptr);
    }
}

template <class Tool>
void BM_FrameAfterSliderMove(benchmark::State& state) {
    Session<Tool> session;
    int i = 0;
    for (auto _ : state) {
        changeSetting(session.tool, i++);
        session.tool.draw();
    }
}

BENCHMARK_TEMPLATE(BM_Activation, SharpnessModule)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Activation, NoiseReductionModule)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FrameAfterSliderMove, SharpnessModule)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FrameAfterSliderMove, NoiseReductionModule)->Unit(benchmark::kMillisecond);

}  // namespace
