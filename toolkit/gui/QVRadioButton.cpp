/*
 * Routes Qt's click through the radio rules: nextCheckState calls mouseDown, then the clicked
 * signal sends the action.
 */
#include "toolkit/gui/QVRadioButton.h"

QVRadioButton::QVRadioButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {
    setCheckable(true);
    connect(this, &QAbstractButton::clicked, this, [this] { sendAction(); });
}

std::vector<QVRadioMember*> QVRadioButton::group() const {
    // Without a parent the button is a group of its own.
    if (!parentWidget()) return {const_cast<QVRadioButton*>(this)};
    std::vector<QVRadioMember*> members;
    for (QObject* child : parentWidget()->children()) {
        if (auto* member = dynamic_cast<QVRadioButton*>(child)) members.push_back(member);
    }
    return members;
}

void QVRadioButton::sendAction() {
    if (action_) action_();
}

// Replaces Qt's own toggling of a checkable button.
void QVRadioButton::nextCheckState() { mouseDown(); }
