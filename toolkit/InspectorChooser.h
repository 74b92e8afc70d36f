#pragma once

#include <functional>
#include <string>

// The control that picks an inspector's box: a pop-up, a matrix or a radio-button group. The
// tag of an item is the index of the entry it selects. Only a pop-up has items an inspector
// adds and removes by title; the other choosers keep theirs and ignore those calls.
class InspectorChooser {
public:
    virtual ~InspectorChooser() = default;

    // The tag of the item on; 0 when none is.
    virtual int selectedTag() const = 0;
    // Puts the item with the tag on and every other off; answers YES.
    virtual bool selectCellWithTag(int tag) = 0;
    // What choosing an item sends (the inspector's newSelected).
    virtual void setAction(std::function<void()> action) = 0;

    virtual bool hasItemWithTitle(const std::string&) const { return false; }
    virtual void removeAllItems() {}
    // keyEquivalent 0: no key equivalent.
    virtual void addItem(const std::string& /*title*/, int /*tag*/, char /*keyEquivalent*/) {}
    virtual void removeItemWithTitle(const std::string&) {}
};
