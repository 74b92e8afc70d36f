#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Module;

// The adjustment tools by name, in the order the inspector shows them.
class ModuleRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Module>()> make;
    };
    static const std::vector<Entry>& tools();
    // A new instance of the tool of that name (any case); nullptr for an unknown name.
    static std::unique_ptr<Module> makeModule(const std::string& name);
};
