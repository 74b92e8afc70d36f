#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// Tells the press that activates a window from the presses after it: a press into an inactive
// window, or the first press the window gets at once after it became active. (A window manager
// that activates windows on a click makes the window active first and then hands the click
// on.) A key typed in between makes the next press an ordinary one.
class ActivatingClick : public QObject {
public:
    explicit ActivatingClick(QWidget* widget);

    // Asked once for every press the widget gets.
    bool isActivatingPress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    QElapsedTimer activated_;
    bool pressSinceActivation_ = true;
};
