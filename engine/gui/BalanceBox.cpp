#include "engine/gui/BalanceBox.h"

#include <QVBoxLayout>

#include "engine/BackgroundSlider.h"
#include "engine/BalanceModule.h"
#include "engine/gui/SliderFieldBox.h"
#include "platform/gui/ViewHost.h"

namespace {
constexpr SliderFieldBox::Row rows[] = {
    {"Amount", "Amount", 0, 25},
    {"Angle", "Angle (°)", -180, 180},
};
}  // namespace

BalanceBox::BalanceBox(BalanceModule& owner, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* point = new ViewHost(this);
    point->setObjectName(QStringLiteral("Point"));
    point->setView(owner.pointSlider());
    point->setFixedSize(point->sizeHint());
    layout->addWidget(point, 0, Qt::AlignHCenter);
    layout->addWidget(new SliderFieldBox(owner.sliderMatrix(), owner.fieldMatrix(), rows, this));
}
