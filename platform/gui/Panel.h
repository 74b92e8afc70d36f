#pragma once

#include <QWidget>

class QMouseEvent;

// A top-level utility window that never becomes the main window. A floating panel stays
// above the other windows of the program. A panel that becomes key only if needed takes the
// keyboard only when a press goes into a widget that types text, so a click on its buttons
// leaves typing in the window the user was working in.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent = nullptr);
    ~Panel() override;

    bool isFloatingPanel() const;
    void setFloatingPanel(bool flag);

    // Shows the panel above the others and gives it the keyboard.
    void makeKeyAndOrderFront();

    bool becomesKeyOnlyIfNeeded() const { return becomesKeyOnlyIfNeeded_; }
    void setBecomesKeyOnlyIfNeeded(bool flag);

protected:
    // A press anywhere in the panel, before the widget under it sees it; true consumes it.
    virtual bool panelMousePress(QMouseEvent* event);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setAcceptsFocus(bool flag);

    bool becomesKeyOnlyIfNeeded_ = false;
};
