#pragma once

#include <QWidget>

class BalanceModule;

// The "Balance" box: the point slider over the hue ring (the push in polar form) above the
// amount and angle sliders with their fields.
class BalanceBox : public QWidget {
public:
    explicit BalanceBox(BalanceModule& owner, QWidget* parent = nullptr);
};
