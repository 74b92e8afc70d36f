/*
 * Ties each tool's interface name to a builder that makes the matching box. Registration just
 * stores the builders; a box comes into being when the registry runs one for a given module, and
 * the tool then receives a handle to it.
 */
#include "engine/gui/ToolBoxes.h"

#include "engine/BalanceModule.h"
#include "engine/BrightnessModule.h"
#include "engine/LevelsModule.h"
#include "engine/Module.h"
#include "engine/NoiseReductionModule.h"
#include "engine/SaturationModule.h"
#include "engine/SharpnessModule.h"
#include "engine/ToneModule.h"
#include "engine/gui/BalanceBox.h"
#include "engine/gui/BrightnessBox.h"
#include "engine/gui/LevelsBox.h"
#include "engine/gui/NoiseReductionBox.h"
#include "engine/gui/SaturationBox.h"
#include "engine/gui/SharpnessBox.h"
#include "engine/gui/ToneBox.h"
#include "platform/gui/InterfaceRegistry.h"
#include "toolkit/gui/WidgetBox.h"

#include <QWidget>

namespace {

// Box is a QWidget made as Box(Tool&) that binds its widgets to the tool's controls. The tool
// keeps the handle of its newest box for the inspector.
template <class Tool, class Box>
[[maybe_unused]] void registerBox(const char* name) {
    // The lambda keeps the pointer, not a copy of the text, so name must outlive the registry's
    // use of it; the string literals passed below do.
    InterfaceRegistry::registerBuilder<Module>(name, [name](Module& owner) -> QWidget* {
        auto* tool = dynamic_cast<Tool*>(&owner);
        // A module of another type gets no box, and its inspector handle is left alone.
        if (!tool) return nullptr;
        auto* box = new Box(*tool);
        // The handle and the returned pointer refer to the same widget, and a further build for
        // the same tool sets a new handle.
        tool->setInspectorBox(std::make_unique<WidgetBox>(box, name));
        return box;
    });
}

}  // namespace

void registerToolBoxes() {
    // Makes repeated calls harmless: the builders are registered on the first one alone.
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerBox<BrightnessModule, BrightnessBox>("Brightness");
    registerBox<LevelsModule, LevelsBox>("Levels");
    registerBox<BalanceModule, BalanceBox>("Balance");
    // The name has to equal what the tool's nibName() returns, as it does for Saturation, Tone and
    // Sharpness.
    registerBox<SaturationModule, SaturationBox>("Saturation");
    registerBox<ToneModule, ToneBox>("Tone");
    registerBox<SharpnessModule, SharpnessBox>("Sharpness");
    registerBox<NoiseReductionModule, NoiseReductionBox>("NoiseReduction");
}
