#pragma once

#include <QPointer>
#include <QWidget>

#include "toolkit/InspectorBox.h"

// The handle of a box of widgets, for an inspector: it follows the widgets without owning
// them, and answers nullptr once they are gone.
class WidgetBox : public InspectorBox {
public:
    WidgetBox(QWidget* widget, std::string title) : InspectorBox(std::move(title)), widget_(widget) {}

    QWidget* widget() const { return widget_; }

private:
    QPointer<QWidget> widget_;
};
