#pragma once

#include <any>
#include <functional>
#include <string>

class QWidget;

// The program's interfaces (a tool's box, a panel) by name: a builder makes the widgets for an
// owner and binds them to the owner's controls. Register with the owner's exact type and
// build with the same:
//     InterfaceRegistry::registerBuilder<Brightness>("Brightness", [](Brightness& b) { ... });
//     QWidget* box = InterfaceRegistry::build("Brightness", brightness);
class InterfaceRegistry {
public:
    template <class Owner, class Builder>
    static void registerBuilder(const std::string& name, Builder builder) {
        registerErased(name, [builder = std::move(builder)](const std::any& owner) -> QWidget* {
            Owner* const* typed = std::any_cast<Owner*>(&owner);
            return typed ? builder(**typed) : nullptr;
        });
    }

    // The new widgets, owned by the caller; nullptr (and a log line) for an unknown name or an
    // owner of another type.
    template <class Owner>
    static QWidget* build(const std::string& name, Owner& owner) {
        return buildErased(name, std::any(&owner));
    }

    static bool hasBuilder(const std::string& name);

private:
    using ErasedBuilder = std::function<QWidget*(const std::any&)>;
    static void registerErased(const std::string& name, ErasedBuilder builder);
    static QWidget* buildErased(const std::string& name, const std::any& owner);
};
