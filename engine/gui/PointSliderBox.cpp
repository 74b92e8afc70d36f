/*
 * Places a hosted 2D view above a SliderFieldBox built from the same tool's controls.
 */
#include "engine/gui/PointSliderBox.h"

#include <QVBoxLayout>

#include "platform/gui/ViewHost.h"

PointSliderBox::PointSliderBox(const std::shared_ptr<View>& point, const std::shared_ptr<Control>& sliders,
                               const std::shared_ptr<Control>& fields, std::span<const SliderFieldBox::Row> rows,
                               QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* host = new ViewHost(this);
    host->setObjectName(QStringLiteral("Point"));
    host->setView(point);
    // Must follow setView, since the host is frozen at the size it reports here and does not grow
    // with the box.
    host->setFixedSize(host->sizeHint());
    layout->addWidget(host, 0, Qt::AlignHCenter);
    layout->addWidget(new SliderFieldBox(sliders, fields, rows, this));
}
