#include "engine/gui/ToolBoxes.h"

#include "engine/Module.h"
#include "platform/gui/InterfaceRegistry.h"

#include <QWidget>

namespace {

// Box is a QWidget made as Box(Tool&) that binds its widgets to the tool's controls.
template <class Tool, class Box>
[[maybe_unused]] void registerBox(const char* name) {
    InterfaceRegistry::registerBuilder<Module>(name, [](Module& owner) -> QWidget* {
        auto* tool = dynamic_cast<Tool*>(&owner);
        return tool ? new Box(*tool) : nullptr;
    });
}

}  // namespace

void registerToolBoxes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
}
