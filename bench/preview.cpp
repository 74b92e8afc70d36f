// One preview frame of a document window: 1920 × 1080 visible pixels of a 6000 × 4000 picture
// at zoom 1 and 1/4, through the base module (the colour negative) and every tool at its
// defaults. "Redraw" reprocesses the same visible part (a control changed); "Scroll" moves the
// visible part by one pixel first, so the source is refilled as well.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"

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

std::unique_ptr<Module> makeTool(const std::string& name) {
    return name == "Module" ? std::make_unique<Module>() : ModuleRegistry::makeModule(name);
}

// state.range(0): 1 for zoom 1, 4 for zoom 1/4; state.range(1): 1 to move the frame each time.
void previewFrame(benchmark::State& state, const std::string& tool) {
    HeadlessContext context;
    context.setBitmap(photo()->copy());
    std::unique_ptr<Module> module = makeTool(tool);
    context.setModule(module.get());
    module->inspectorDidChangeTo(nullptr, nullptr);
    const float scale = float(state.range(0));
    const bool scroll = state.range(1) != 0;
    context.setDivider(1, 0, 960);
    module->setPixelsWide(1920);
    module->setPixelsHigh(1080);
    module->setFrame(Rect(0, 0, 1920 * scale, 1080 * scale));
    module->drawAt(Point{0, 0});  // the stores exist from here on
    float x = 0;
    for (auto _ : state) {
        if (scroll) module->setFrame(Rect(x = 1 - x, 0, 1920 * scale, 1080 * scale));
        module->drawAt(Point{0, 0});
        benchmark::DoNotOptimize(module->destination()->bitmapData());
    }
    module->moduleWillDeactivate();
}

const int registered = [] {
    std::vector<std::string> tools{"Module"};
    for (const ModuleRegistry::Entry& entry : ModuleRegistry::tools()) tools.push_back(entry.name);
    for (const std::string& tool : tools)
        benchmark::RegisterBenchmark(("Preview/" + tool).c_str(),
                                     [tool](benchmark::State& state) { previewFrame(state, tool); })
            ->ArgsProduct({{1, 4}, {0, 1}})
            ->ArgNames({"zoomOut", "scroll"})
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
