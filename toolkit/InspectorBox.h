#pragma once

#include <string>

// A box of controls as an inspector knows it: the thing it registers, switches to and hands to
// its host view. What the box shows on screen is the host's business; the inspector only
// keeps the handle and asks for the title its chooser lists it under.
class InspectorBox {
public:
    explicit InspectorBox(std::string title = {}) : title_(std::move(title)) {}
    virtual ~InspectorBox() = default;
    InspectorBox(const InspectorBox&) = delete;
    InspectorBox& operator=(const InspectorBox&) = delete;

    const std::string& title() const { return title_; }

private:
    std::string title_;
};
