/*
 * Keeps the process-wide answerer and forwards the requests about the active tool to it, with an
 * empty answer when there is none.
 */
#include "engine/AppReq.h"

#include "engine/Module.h"
#include "platform/foundation/Bundle.h"

namespace {
// Not owned: whoever installs an answerer keeps it alive until another, or nullptr, is set.
AppReq* installed = nullptr;
}

AppReq* AppReq::current() { return installed; }

void AppReq::setCurrent(AppReq* requests) { installed = requests; }

std::shared_ptr<CompactBitmap> AppReq::currentBitmap() {
    Module* module = activeModule();
    return module ? module->currentBitmap() : nullptr;
}

std::string AppReq::lumoraActionRepresentation() {
    Module* module = activeModule();
    return module ? module->lumoraActionRepresentation() : std::string();
}

std::string AppReq::localizedString(const std::string& key) {
    return Bundle::mainBundle().localizedString(key);
}
