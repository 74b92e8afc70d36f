#pragma once

#include <vector>

#include "toolkit/InspectorChooser.h"

// The rules of a radio group made of plain buttons: the group is every member beside this one
// (the members among the subviews of its superview, in their order), a click or a state set
// on switches the others off first, and the group is enabled as one. Any member can stand for
// the group as an inspector's chooser; each member's tag is the index of the entry it selects.
// The button on screen keeps the state and the enabling and lists the group.
class QVRadioMember : public InspectorChooser {
public:
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The button's own state and enabling, as the platform keeps them.
    virtual int state() const = 0;
    virtual void setStateNoDeselect(int state) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setSingleEnabled(bool flag) = 0;
    // The members of the group, this one included, in subview order.
    virtual std::vector<QVRadioMember*> group() const = 0;

    // A click: ignored when disabled; otherwise every member off, then this one on. True when
    // the click counts, and the action is then sent.
    bool mouseDown();
    // A non-zero state first switches every member off.
    void setState(int state);
    // Every member, this one included, off.
    void resetPeers();
    // Enables or disables the whole group.
    void setEnabled(bool flag);

    // InspectorChooser: every member on whose tag is the tag, the others off; the tag of the
    // first member on, 0 when none is.
    bool selectCellWithTag(int tag) override;
    int selectedTag() const override;

private:
    int tag_ = 0;
};
