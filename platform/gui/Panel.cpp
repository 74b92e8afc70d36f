/*
 * Decides when a tool window may take the keyboard. A filter on the application sees presses and
 * deactivations before the widgets do, and becomesKeyOnlyIfNeeded_ tells whether they switch the
 * native window's refusal of focus off and on.
 */
#include "platform/gui/Panel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

Panel::Panel(QWidget* parent) : QWidget(parent, Qt::Tool) {
    // Presses into any of the panel's widgets pass here first.
    qApp->installEventFilter(this);
}

Panel::~Panel() { qApp->removeEventFilter(this); }

bool Panel::isFloatingPanel() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void Panel::setFloatingPanel(bool flag) {
    if (flag == isFloatingPanel()) return;
    const bool visible = isVisible();
    // Changing the flags takes the window off screen; put it back where it was.
    const QPoint position = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, flag);
    if (visible) {
        move(position);
        show();
    }
}

void Panel::makeKeyAndOrderFront() {
    show();
    raise();
    // Comes after show(), whose showEvent() may have set the refusal again, and before
    // activateWindow(), which a window refusing focus could not follow.
    setAcceptsFocus(true);
    activateWindow();
}

void Panel::setBecomesKeyOnlyIfNeeded(bool flag) {
    becomesKeyOnlyIfNeeded_ = flag;
    setAttribute(Qt::WA_ShowWithoutActivating, flag);
    setAcceptsFocus(!flag);
}

void Panel::setAcceptsFocus(bool flag) {
    // There is no window handle until the native window exists; a call before that does nothing,
    // and showEvent() applies the setting later.
    if (QWindow* window = windowHandle()) window->setFlag(Qt::WindowDoesNotAcceptFocus, !flag);
}

void Panel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setAcceptsFocus(!becomesKeyOnlyIfNeeded_ || isActiveWindow());
}

bool Panel::panelMousePress(QMouseEvent*) { return false; }

bool Panel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::WindowDeactivate) || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // The filter receives events for the whole application, so those of other windows are passed
    // on untouched.
    if (widget->window() != this) return false;
    if (type == QEvent::MouseButtonPress) {
        // A widget with input methods enabled counts as one that takes text.
        if (becomesKeyOnlyIfNeeded_ && widget->testAttribute(Qt::WA_InputMethodEnabled)) {
            setAcceptsFocus(true);
            activateWindow();
        }
        return panelMousePress(static_cast<QMouseEvent*>(event));
    }
    // Refuses focus again once the panel is left, so the next press on a button does not take the
    // keyboard.
    if (widget == this && becomesKeyOnlyIfNeeded_) {
        setAcceptsFocus(false);
    }
    return false;
}
