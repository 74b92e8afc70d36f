#pragma once

#include <QPushButton>

#include <functional>
#include <vector>

#include "toolkit/InspectorChooser.h"

// A push button that forms a radio group with every QVRadioButton beside it (the children of
// its parent, in their order): pressing it switches the others off. Any one button of a group
// can stand for the group as an inspector's chooser; each button's tag is the index of the
// entry it selects.
class QVRadioButton : public QPushButton, public InspectorChooser {
public:
    explicit QVRadioButton(const QString& title = {}, QWidget* parent = nullptr);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    int state() const { return isChecked() ? 1 : 0; }
    // A non-zero state first switches every member off.
    void setState(int state);
    void setStateNoDeselect(int state) { setChecked(state != 0); }
    // Every member, this one included, off.
    void resetPeers();

    bool selectCellWithTag(int tag) override;
    int selectedTag() const override;
    void setAction(std::function<void()> action) override { action_ = std::move(action); }
    void sendAction();

    // Enables or disables the whole group. (Called through a QWidget it acts on this button
    // alone, as setSingleEnabled does.)
    void setEnabled(bool flag);
    void setSingleEnabled(bool flag) { QWidget::setEnabled(flag); }

    // The members of the group, in subview order.
    std::vector<QVRadioButton*> group() const;

protected:
    // A click switches the group off and this button on.
    void nextCheckState() override;

private:
    int tag_ = 0;
    std::function<void()> action_;
};
