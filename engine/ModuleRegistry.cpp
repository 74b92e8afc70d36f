/*
 * Builds a table of named factories, one for each adjustment tool, and searches it by name. Both
 * calls use that one table, so a tool becomes listed and makeable by a single entry.
 */
#include "engine/ModuleRegistry.h"

#include "engine/BalanceModule.h"
#include "engine/BrightnessModule.h"
#include "engine/LevelsModule.h"
#include "engine/Module.h"
#include "engine/NoiseReductionModule.h"
#include "engine/SaturationModule.h"
#include "engine/SharpnessModule.h"
#include "engine/ToneModule.h"

#include <strings.h>

namespace {
template <class Tool>
ModuleRegistry::Entry entry(const char* name) {
    return {name, [] { return std::unique_ptr<Module>(std::make_unique<Tool>()); }};
}
}  // namespace

const std::vector<ModuleRegistry::Entry>& ModuleRegistry::tools() {
    // Built on the first call and kept for the program's life, so references to it stay valid.
    static const std::vector<Entry> table = {
        entry<BrightnessModule>("Brightness"),
        entry<LevelsModule>("Levels"),
        entry<BalanceModule>("Balance"),
        entry<SaturationModule>("Saturation"),
        entry<ToneModule>("Tone"),
        entry<SharpnessModule>("Sharpness"),
        entry<NoiseReductionModule>("NoiseReduction"),
    };
    return table;
}

std::unique_ptr<Module> ModuleRegistry::makeModule(const std::string& name) {
    // The comparison ignores case but needs the whole name: "levels" matches "Levels", "Level"
    // does not.
    for (const Entry& tool : tools())
        if (strcasecmp(tool.name.c_str(), name.c_str()) == 0) return tool.make();
    return nullptr;
}
