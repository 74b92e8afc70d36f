#pragma once

#include <QPushButton>

#include <functional>
#include <vector>

#include "toolkit/QVRadioMember.h"

// A push button that forms a radio group with every QVRadioButton beside it (the children of
// its parent, in their order), by the rules of QVRadioMember.
class QVRadioButton : public QPushButton, public QVRadioMember {
public:
    explicit QVRadioButton(const QString& title = {}, QWidget* parent = nullptr);

    int state() const override { return isChecked() ? 1 : 0; }
    void setStateNoDeselect(int state) override { setChecked(state != 0); }
    bool isEnabled() const override { return QWidget::isEnabled(); }
    void setSingleEnabled(bool flag) override { QWidget::setEnabled(flag); }
    std::vector<QVRadioMember*> group() const override;
    // Enables or disables the whole group. (Called through a QWidget it acts on this button
    // alone, as setSingleEnabled does.)
    using QVRadioMember::setEnabled;

    void setAction(std::function<void()> action) override { action_ = std::move(action); }
    void sendAction();

protected:
    // A click switches the group off and this button on.
    void nextCheckState() override;

private:
    std::function<void()> action_;
};
