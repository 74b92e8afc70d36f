/*
 * Applies the rules of a radio group by walking group() and setting each button through the
 * setters that touch it alone.
 */
#include "toolkit/QVRadioMember.h"

bool QVRadioMember::mouseDown() {
    if (!isEnabled()) return false;
    // This member goes off with the rest before it is switched on, so clicking a button that is
    // already on leaves it on.
    resetPeers();
    setStateNoDeselect(1);
    return true;
}

void QVRadioMember::setState(int state) {
    if (state != 0) resetPeers();
    setStateNoDeselect(state);
}

void QVRadioMember::resetPeers() {
    for (QVRadioMember* member : group()) member->setStateNoDeselect(0);
}

void QVRadioMember::setEnabled(bool flag) {
    for (QVRadioMember* member : group()) member->setSingleEnabled(flag);
}

bool QVRadioMember::selectCellWithTag(int tag) {
    for (QVRadioMember* member : group()) member->setStateNoDeselect(member->tag() == tag ? 1 : 0);
    return true;
}

int QVRadioMember::selectedTag() const {
    for (const QVRadioMember* member : group())
        if (member->state() != 0) return member->tag();
    return 0;
}
