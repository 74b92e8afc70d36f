#include "platform/gui/ActivatingClick.h"

#include <QEvent>
#include <QWidget>

namespace {

// How long after the activation a press still counts as the click that activated: a window
// manager hands it on at once; a person who activated by keyboard does not click this fast.
constexpr qint64 handOnMilliseconds = 400;

}  // namespace

ActivatingClick::ActivatingClick(QWidget* widget) : QObject(widget), widget_(widget) {
    widget->installEventFilter(this);
}

bool ActivatingClick::isActivatingPress() {
    const bool first = !pressSinceActivation_;
    pressSinceActivation_ = true;
    return !widget_->isActiveWindow() || (first && activated_.isValid() && activated_.elapsed() <= handOnMilliseconds);
}

bool ActivatingClick::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:  // handed on to every widget of the window
        pressSinceActivation_ = false;
        activated_.start();
        break;
    case QEvent::KeyPress: pressSinceActivation_ = true; break;
    default: break;
    }
    return false;
}
