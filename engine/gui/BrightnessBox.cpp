#include "engine/gui/BrightnessBox.h"

#include <QVBoxLayout>

#include "engine/BackgroundSlider.h"
#include "engine/BrightnessModule.h"
#include "engine/gui/SliderFieldBox.h"
#include "platform/gui/ViewHost.h"

namespace {
constexpr SliderFieldBox::Row rows[] = {
    {"Brightness", "Brightness", -50, 50},
    {"Contrast", "Contrast", -50, 50},
    {"Midtone", "Midtone", -100, 100},
};
}  // namespace

BrightnessBox::BrightnessBox(BrightnessModule& owner, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* point = new ViewHost(this);
    point->setObjectName(QStringLiteral("Point"));
    point->setView(owner.pointSlider());
    point->setFixedSize(point->sizeHint());
    layout->addWidget(point, 0, Qt::AlignHCenter);
    layout->addWidget(new SliderFieldBox(owner.sliderMatrix(), owner.fieldMatrix(), rows, this));
}
