/*
 * Fixes its own size to that of the hosted slider, then lays a borderless line edit over it and
 * binds that to the slider's field.
 */
#include "toolkit/gui/CircularSliderHost.h"

#include <QLineEdit>

#include "platform/gui/CellBindings.h"
#include "platform/gui/ViewHost.h"
#include "toolkit/QVCircularSlider.h"

CircularSliderHost::CircularSliderHost(std::shared_ptr<QVCircularSlider> slider, QWidget* parent)
    : QWidget(parent), field_(new QLineEdit(this)) {
    auto* host = new ViewHost(this);
    host->setView(slider);
    setFixedSize(host->size());
    // The field's frame is in the slider's coordinates, y up.
    const Rect f = slider->fieldFrame();
    // Qt counts y from the top, so the field's top is the height less maxY: 110 high with maxY 65
    // gives 45.
    field_->setGeometry(static_cast<int>(f.x()), static_cast<int>(host->height() - f.maxY()),
                        static_cast<int>(f.width()), static_cast<int>(f.height()));
    field_->setFrame(false);
    field_->setAlignment(Qt::AlignCenter);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    field_->raise();  // over the ring
    bindLineEdit(field_, slider->field());
}
