// One preview frame of a document window: 1920 × 1080 visible pixels of a 6000 × 4000 picture
// at zoom 1 and 1/4, through the base module (the colour negative) and every tool. "Redraw"
// reprocesses the same visible part (a control changed); "Scroll" moves the visible part by one
// pixel first, so the source is refilled as well. At its defaults a tool's frame is split by
// the divider in the middle, as a window first shows it; with "set" the tool's fields hold the
// texts below, typed as a user would, and all of the frame is on the adjusted side, without the
// divider line or the labels.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchPictures.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// A setting of every registered tool that changes most pixels.
const std::map<std::string, Settings> settings = {
    {"Brightness", {{"Brightness", "10"}, {"Contrast", "25"}, {"Midtone", "-30"}}},
    {"Levels", {{"Mark0", "5"}, {"Mark2", "40"}, {"Mark4", "90"}}},
    {"Balance", {{"Amount", "12"}, {"Angle", "200"}}},
    {"Saturation", {{"Saturation", "40"}}},
    {"Tone", {{"Red", "50"}, {"Yellow", "-20"}, {"Green", "10"}, {"Cyan", "-40"}, {"Blue", "30"}, {"Magenta", "-10"}}},
    {"Sharpness", {{"Strength", "120"}}},
    {"NoiseReduction", {{"NoiseLevel", "12"}}},
};

std::unique_ptr<Module> makeTool(const std::string& name) {
    return name == "Module" ? std::make_unique<Module>() : ModuleRegistry::makeModule(name);
}

// state.range(0): 1 for zoom 1, 4 for zoom 1/4; state.range(1): 1 to move the frame each time;
// state.range(2): 1 for the tool's settings.
void previewFrame(benchmark::State& state, const std::string& tool) {
    const float scale = float(state.range(0));
    const bool scroll = state.range(1) != 0, set = state.range(2) != 0;
    const auto found = settings.find(tool);
    if (set && found == settings.end()) return state.SkipWithError("no settings for this tool");
    HeadlessContext context;
    context.setBitmap(photo()->copy());
    std::unique_ptr<Module> module = makeTool(tool);
    context.setModule(module.get());
    module->inspectorDidChangeTo(nullptr, nullptr);
    if (set) {
        context.setShowsDivider(false);
        context.setShowsLabels(false);
        context.setDivider(1, 0, -1e9);
        for (const auto& [field, text] : found->second)
            if (!module->typeIntoField(field, text)) return state.SkipWithError(("no field " + field).c_str());
    } else {
        context.setDivider(1, 0, 960);
    }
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
    for (const std::string& tool : tools) {
        // The base module has no fields; a new tool without settings shows up as an error.
        const std::vector<int64_t> set = tool == "Module" ? std::vector<int64_t>{0} : std::vector<int64_t>{0, 1};
        benchmark::RegisterBenchmark(("Preview/" + tool).c_str(),
                                     [tool](benchmark::State& state) { previewFrame(state, tool); })
            ->ArgsProduct({{1, 4}, {0, 1}, set})
            ->ArgNames({"zoomOut", "scroll", "set"})
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

}  // namespace
