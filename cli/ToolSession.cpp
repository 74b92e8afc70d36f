/*
 * Sets up one tool and one picture as a document window would, but without a window. setUp makes
 * the module and only collects the field settings; activate supplies the picture and then types
 * them in. So setUp must succeed before activate, module() or a drawing is used.
 */
#include "cli/ToolSession.h"

#include <algorithm>

#include <strings.h>

#include "cli/Arguments.h"
#include "engine/CompactBitmap.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"

ToolSession::ToolSession() = default;

ToolSession::~ToolSession() {
    // The module is null when setUp met an unknown tool. It is told while both it and the context
    // still exist.
    if (module_) module_->moduleWillDeactivate();
}

bool ToolSession::setUp(const Arguments& arguments, std::string* error) {
    if (arguments.has("--tool")) {
        const std::string name = arguments.value("--tool");
        module_ = ModuleRegistry::makeModule(name);
        if (!module_) {
            *error = "unknown tool '" + name + "'";
            return false;
        }
    } else {
        module_ = std::make_unique<Module>();
    }
    const std::vector<std::string> known = module_->fieldNames();
    for (const std::string& setting : arguments.values("--set")) {
        // The first "=" splits, so "A=b=c" types "b=c" into A, and "A=" types an empty text.
        const size_t equals = setting.find('=');
        if (equals == std::string::npos) {
            *error = "--set takes FIELD=TEXT, not '" + setting + "'";
            return false;
        }
        const std::string field = setting.substr(0, equals);
        const auto found = std::find_if(known.begin(), known.end(), [&](const std::string& name) {
            return strcasecmp(name.c_str(), field.c_str()) == 0;
        });
        if (found == known.end()) {
            *error = "the tool has no field '" + field + "'";
            return false;
        }
        // Keeps the tool's own spelling of the field, since the option is matched without regard
        // to case.
        fields_.emplace_back(*found, setting.substr(equals + 1));
    }
    context_.setModule(module_.get());
    return true;
}

void ToolSession::activate(std::shared_ptr<CompactBitmap> picture) {
    context_.setBitmap(std::move(picture));
    module_->inspectorDidChangeTo(nullptr, nullptr);
    for (const auto& [field, text] : fields_) module_->typeIntoField(field, text);
}
