#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class InspectorBox;
class InspectorChooser;
class InspectorHost;
class InspectorOwner;

// Keeps a list of boxes with their owners and shows one of them at a time in a host view,
// picked by a chooser control whose item tags are the entries' indices. A switch tells the old
// owner that its box ends, lets the new owner swap in another box, installs it, tells the new
// owner, and posts "InspectorChanged" with the inspector as object.
//
// Boxes, owners, the host and the chooser are not owned; they must outlive their registration.
// The chooser's action calls the inspector: a chooser that outlives it must not be used.
class Inspector {
public:
    Inspector();
    virtual ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // The application's `alternatives`: the shortcut characters of named entries, in order.
    using Alternatives = std::function<std::optional<std::string>()>;

    void initView(InspectorHost* host, InspectorChooser* popup, bool shortcuts);
    void setInspectorView(InspectorHost* host) { inspector_ = host; }
    // Makes the inspector's newSelected the chooser's action.
    void setPopup(InspectorChooser* popup);
    void setUsesShortcuts(bool flag) { shortcut_ = flag; }
    // Without one, named entries get the digits 1, 2, … as key equivalents.
    void setAlternatives(Alternatives alternatives) { alternatives_ = std::move(alternatives); }

    // Appends the box and its owner unless the box is registered already.
    bool addInspector(InspectorBox* box, InspectorOwner* owner);
    // For a pop-up chooser: also adds an item with the title, tag and key equivalent; false
    // when an item with the title exists.
    bool addInspector(InspectorBox* box, const std::string& title, InspectorOwner* owner);
    // Removes the entry and the chooser item titled with the box's title. The active index
    // stays as it is.
    void removeInspector(InspectorBox* box);

    // Switches to the entry; an index outside the list does nothing.
    void setInspectorIndex(int index);
    void setInspectorOwner(InspectorOwner* owner);
    void setInspectorBox(InspectorBox* box);
    // The switch proper.
    void setAsInspector(InspectorBox* box, InspectorOwner* owner);
    // The chooser's action.
    void newSelected();

    // The owner of the active entry; nullptr before the first selection.
    InspectorOwner* activeOwner() const;
    int activeTag() const { return newTag_; }
    InspectorBox* activeInspector() const { return actIns_; }
    int count() const { return int(inss_.size()); }
    bool force() const { return force_; }
    void setForce(bool flag) { force_ = flag; }

    // The panel is closing: the active owner's box ends.
    void windowWillClose();

    InspectorHost* inspectorView() const { return inspector_; }
    InspectorChooser* popup() const { return popup_; }

private:
    int indexOfBox(const InspectorBox* box) const;
    char shortcutCharacter(int n) const;

    InspectorHost* inspector_ = nullptr;
    InspectorChooser* popup_ = nullptr;
    InspectorBox* actIns_ = nullptr;
    std::vector<InspectorBox*> inss_;
    std::vector<InspectorOwner*> owns_;
    int insTag_ = -1;
    int newTag_ = -1;
    bool shortcut_ = true;
    bool force_ = false;
    Alternatives alternatives_;
};
