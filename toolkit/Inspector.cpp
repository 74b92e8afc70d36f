/*
 * Switches a host view between registered boxes and keeps a chooser control in step. A choice
 * arrives through the chooser's action at newSelected, goes on to setInspectorIndex and ends in
 * setAsInspector, which calls the owners and the host and posts the notification. Boxes and owners
 * sit in two parallel lists, so an index must mean the same entry in both. Two indices carry a
 * switch: newTag_ is the entry being switched to, while insTag_ names the old one until its owner
 * has been told.
 */
#include "toolkit/Inspector.h"

#include "platform/foundation/NotificationCenter.h"
#include "toolkit/InspectorBox.h"
#include "toolkit/InspectorChooser.h"
#include "toolkit/InspectorHost.h"
#include "toolkit/InspectorOwner.h"

#include <algorithm>

Inspector::Inspector() = default;

Inspector::~Inspector() = default;

void Inspector::initView(InspectorHost* host, InspectorChooser* popup, bool shortcuts) {
    setInspectorView(host);
    setPopup(popup);
    setUsesShortcuts(shortcuts);
}

void Inspector::setPopup(InspectorChooser* popup) {
    popup_ = popup;
    if (popup_) popup_->setAction([this] { newSelected(); });
}

int Inspector::indexOfBox(const InspectorBox* box) const {
    const auto found = std::find(inss_.begin(), inss_.end(), box);
    // With an owner or box registered under several entries, searches like this one settle on the
    // first.
    return found == inss_.end() ? -1 : int(found - inss_.begin());
}

bool Inspector::addInspector(InspectorBox* box, InspectorOwner* owner) {
    if (indexOfBox(box) >= 0) return false;
    inss_.push_back(box);
    owns_.push_back(owner);
    return true;
}

// The key equivalent of the n-th named entry: from the application's alternatives when it has
// them (the end of the string gives 0, beyond it nothing), else the digit 1 + n.
char Inspector::shortcutCharacter(int n) const {
    if (!shortcut_) return 0;
    const std::optional<std::string> alternatives = alternatives_ ? alternatives_() : std::nullopt;
    // 49 is the character '1', so entry 0 gets '1' and entry 2 gets '3'.
    if (!alternatives) return char(49 + n);
    // With "ab", entry 1 gets 'b', entry 2 reads the appended 0, and entry 3 is stopped by the
    // size test before indexing.
    return size_t(n) <= alternatives->size() ? (*alternatives + '\0')[n] : 0;
}

bool Inspector::addInspector(InspectorBox* box, const std::string& title, InspectorOwner* owner) {
    if (popup_ && popup_->hasItemWithTitle(title)) return false;
    // Taken before the lists grow, so the item's tag equals the index the box is about to get.
    const int n = count();
    const char key = shortcutCharacter(n);
    if (popup_) {
        // The first named entry clears whatever items the chooser already held.
        if (n == 0) popup_->removeAllItems();
        force_ = true;
        popup_->addItem(title, n, key);
    }
    inss_.push_back(box);
    owns_.push_back(owner);
    force_ = false;
    return true;
}

void Inspector::removeInspector(InspectorBox* box) {
    const int index = indexOfBox(box);
    if (index < 0) return;
    if (popup_) popup_->removeItemWithTitle(box->title());
    inss_.erase(inss_.begin() + index);
    owns_.erase(owns_.begin() + index);
}

void Inspector::setInspectorIndex(int index) {
    if (index < 0 || index >= count()) return;
    // Must be set before the switch, which copies it to insTag_; insTag_ itself has to keep the
    // old index so that activeOwner still finds the previous owner.
    newTag_ = index;
    setAsInspector(inss_[index], owns_[index]);
    if (popup_) popup_->selectCellWithTag(index);
    insTag_ = index;
}

void Inspector::setInspectorOwner(InspectorOwner* owner) {
    const auto found = std::find(owns_.begin(), owns_.end(), owner);
    if (found != owns_.end()) setInspectorIndex(int(found - owns_.begin()));
}

void Inspector::setInspectorBox(InspectorBox* box) {
    const int index = indexOfBox(box);
    if (index >= 0) setInspectorIndex(index);
}

void Inspector::setAsInspector(InspectorBox* box, InspectorOwner* owner) {
    if (InspectorOwner* previous = activeOwner()) {
        // The optional interfaces are unrelated to InspectorOwner, so a dynamic_cast across the
        // object finds them; it yields null for an owner without the interface. actIns_ is still
        // the outgoing box here.
        if (auto* ending = dynamic_cast<InspectorWillEnd*>(previous)) ending->inspectorWillEnd(this, actIns_);
    }
    InspectorBox* shown = box;
    if (auto* changing = dynamic_cast<InspectorWillChangeTo*>(owner)) shown = changing->inspectorWillChangeTo(this, box);
    InspectorBox* install = shown;
    // When the owner answers nullptr, the requested box is used after all, unless it is already
    // active and force_ is off. Then nothing is installed, but the owner and observers are still
    // told.
    if (!install && box && (force_ || box != actIns_)) install = box;
    if (install) {
        actIns_ = install;
        if (inspector_) inspector_->setInspector(install);
    }
    // From here activeOwner answers the new owner, including for calls made by the owner or by
    // observers below.
    insTag_ = newTag_;
    if (auto* changed = dynamic_cast<InspectorDidChangeTo*>(owner)) changed->inspectorDidChangeTo(this, actIns_);
    NotificationCenter::defaultCenter().postNotification("InspectorChanged", this);
}

void Inspector::newSelected() {
    if (!popup_) return;
    const int tag = popup_->selectedTag();
    // Choosing the active entry again does nothing. This also stops a chooser that sends its
    // action from selectCellWithTag from starting a second switch.
    if (tag != insTag_) setInspectorIndex(tag);
}

InspectorOwner* Inspector::activeOwner() const {
    // The range test matters after a removal too: insTag_ is left alone there and can lie past the
    // end of the list.
    return insTag_ >= 0 && insTag_ < count() ? owns_[insTag_] : nullptr;
}

void Inspector::windowWillClose() {
    if (auto* ending = dynamic_cast<InspectorWillEnd*>(activeOwner())) ending->inspectorWillEnd(this, actIns_);
}
