// What the history adds to a commit of a 6000 × 4000 picture: "Commit" is the tool's commit
// alone, "CommitWithStep" keeps the picture as an undo step first, within a budget of 1 GiB
// (after fourteen steps every new one drops the oldest), and "UndoRedo" takes the step back
// and again. The tool's fields are typed anew before each commit, which resets them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchPictures.h"
#include "document/CommitHistory.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"

namespace {

struct Commit {
    const char* tool;
    std::vector<std::pair<std::string, std::string>> fields;
};
const Commit commits[] = {
    {"Brightness", {{"Contrast", "25"}}},
    {"Levels", {{"Mark0", "5"}, {"Mark4", "90"}}},
    {"Sharpness", {{"Strength", "120"}}},
};

void commitPicture(benchmark::State& state, const Commit& commit, bool keepStep) {
    UndoBudget budget(1024 * UndoBudget::mebibyte);
    CommitHistory history(budget);
    HeadlessContext context;
    std::unique_ptr<Module> tool = ModuleRegistry::makeModule(commit.tool);
    const std::shared_ptr<CompactBitmap> picture = photo()->copy();
    context.setBitmap(picture);
    context.setModule(tool.get());
    tool->inspectorDidChangeTo(nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [field, text] : commit.fields) tool->typeIntoField(field, text);
        state.ResumeTiming();
        if (keepStep) history.willCommit(commit.tool, *picture);
        tool->commit(nullptr);
    }
    state.counters["stepsKept"] = double(history.heldBytes() / (size_t(picture->bytesPerRow()) * picture->pixelsHigh()));
}

void BM_UndoRedo(benchmark::State& state) {
    UndoBudget budget(1024 * UndoBudget::mebibyte);
    CommitHistory history(budget);
    const std::shared_ptr<CompactBitmap> picture = photo()->copy();
    history.willCommit("Brightness", *picture);
    for (auto _ : state) {
        history.undo(*picture);
        history.redo(*picture);
    }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);

const int registered = [] {
    for (const Commit& commit : commits)
        for (const bool keepStep : {false, true})
            benchmark::RegisterBenchmark(
                (std::string(keepStep ? "CommitWithStep/" : "Commit/") + commit.tool).c_str(),
                [&commit, keepStep](benchmark::State& state) { commitPicture(state, commit, keepStep); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
    return 0;
}();

}  // namespace
