#include "toolkit/gui/QVRadioButton.h"

QVRadioButton::QVRadioButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {
    setCheckable(true);
    connect(this, &QAbstractButton::clicked, this, [this] { sendAction(); });
}

std::vector<QVRadioButton*> QVRadioButton::group() const {
    std::vector<QVRadioButton*> members;
    if (!parentWidget()) return {const_cast<QVRadioButton*>(this)};
    for (QObject* child : parentWidget()->children()) {
        if (auto* member = dynamic_cast<QVRadioButton*>(child)) members.push_back(member);
    }
    return members;
}

void QVRadioButton::setState(int state) {
    if (state != 0) resetPeers();
    setChecked(state != 0);
}

void QVRadioButton::resetPeers() {
    for (QVRadioButton* member : group()) member->setChecked(false);
}

bool QVRadioButton::selectCellWithTag(int tag) {
    for (QVRadioButton* member : group()) member->setChecked(member->tag() == tag);
    return true;
}

int QVRadioButton::selectedTag() const {
    for (QVRadioButton* member : group()) {
        if (member->isChecked()) return member->tag();
    }
    return 0;
}

void QVRadioButton::sendAction() {
    if (action_) action_();
}

void QVRadioButton::setEnabled(bool flag) {
    for (QVRadioButton* member : group()) member->setSingleEnabled(flag);
}

void QVRadioButton::nextCheckState() {
    resetPeers();
    setChecked(true);
}
