#include "engine/ModuleRegistry.h"

#include "engine/Module.h"

#include <strings.h>

namespace {
template <class Tool>
ModuleRegistry::Entry entry(const char* name) {
    return {name, [] { return std::unique_ptr<Module>(std::make_unique<Tool>()); }};
}
}  // namespace

const std::vector<ModuleRegistry::Entry>& ModuleRegistry::tools() {
    static const std::vector<Entry> table = {
    };
    return table;
}

std::unique_ptr<Module> ModuleRegistry::makeModule(const std::string& name) {
    for (const Entry& tool : tools())
        if (strcasecmp(tool.name.c_str(), name.c_str()) == 0) return tool.make();
    return nullptr;
}
