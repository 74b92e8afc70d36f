// What the history adds to a commit of a 6000 × 4000 picture: "Commit" is the tool's commit
// alone; "CommitWithStep" keeps the picture as an undo step first, within a budget of 1 GiB
// that holds fourteen, "/new" while there is room (the step takes new memory) and "/full" once
// the budget is full (every step drops the oldest and takes its memory over); "UndoRedo"
// takes a step back and again. The tool's fields are typed anew before each commit, which
// resets them.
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

enum class Step { none, intoNewMemory, intoFullBudget };

void commitPicture(benchmark::State& state, const Commit& commit, Step step) {
    UndoBudget budget(1024 * UndoBudget::mebibyte);
    CommitHistory history(budget);
    HeadlessContext context;
    std::unique_ptr<Module> tool = ModuleRegistry::makeModule(commit.tool);
    const std::shared_ptr<CompactBitmap> picture = photo()->copy();
    context.setBitmap(picture);
    context.setModule(tool.get());
    tool->inspectorDidChangeTo(nullptr, nullptr);
    if (step == Step::intoFullBudget)
        for (int i = 0; i < 14; ++i) history.willCommit(commit.tool, *picture);
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [field, text] : commit.fields) tool->typeIntoField(field, text);
        state.ResumeTiming();
        if (step != Step::none) history.willCommit(commit.tool, *picture);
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
    const std::pair<Step, const char*> steps[] = {
        {Step::none, "Commit/"}, {Step::intoNewMemory, "CommitWithStep/new/"}, {Step::intoFullBudget, "CommitWithStep/full/"}};
    for (const Commit& commit : commits)
        for (const auto& [step, name] : steps)
            benchmark::RegisterBenchmark((std::string(name) + commit.tool).c_str(),
                                         [&commit, step](benchmark::State& state) { commitPicture(state, commit, step); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(10);
    return 0;
}();

}  // namespace
