/*
 * Keeps one table from names to type-erased builders, written by registerErased() and read by
 * buildErased(). The owner travels as a std::any holding a pointer, which the registered wrapper
 * casts back to its own type.
 */
#include "platform/gui/InterfaceRegistry.h"

#include <map>

#include "platform/foundation/Log.h"

namespace {
std::map<std::string, std::function<QWidget*(const std::any&)>>& builders() {
    // Made at first use, so a registration during static initialisation finds it ready.
    static std::map<std::string, std::function<QWidget*(const std::any&)>> table;
    return table;
}
}  // namespace

void InterfaceRegistry::registerErased(const std::string& name, ErasedBuilder builder) {
    // A later registration under the same name replaces the earlier one.
    builders()[name] = std::move(builder);
}

bool InterfaceRegistry::hasBuilder(const std::string& name) { return builders().count(name) != 0; }

QWidget* InterfaceRegistry::buildErased(const std::string& name, const std::any& owner) {
    auto it = builders().find(name);
    if (it == builders().end()) {
        log("No interface named %s", name.c_str());
        return nullptr;
    }
    QWidget* widget = it->second(owner);
    // Null comes from the wrapper on a type mismatch, or from the builder itself.
    if (!widget) log("Interface %s not built for this owner", name.c_str());
    return widget;
}
