#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/HeadlessContext.h"

class Arguments;
class CompactBitmap;
class Module;

// One tool at work on one picture without a window: the tool named by --tool (the base
// module, the colour negative, without one) with the --set fields typed into it, active on a
// headless document.
class ToolSession {
public:
    ToolSession();
    ~ToolSession();

    // Makes the tool and checks the --set options; false with a reason for an unknown tool or
    // field or a --set without "=".
    bool setUp(const Arguments& arguments, std::string* error);
    // The document opens with the picture and the tool becomes active on it; then the fields
    // are typed in, in the order given.
    void activate(std::shared_ptr<CompactBitmap> picture);

    Module& module() { return *module_; }
    HeadlessContext& context() { return context_; }

private:
    HeadlessContext context_;
    std::unique_ptr<Module> module_;
    std::vector<std::pair<std::string, std::string>> fields_;
};
