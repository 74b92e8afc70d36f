/*
 * Builds one grid line per parameter and binds its slider and line edit to the cells at that row,
 * column 0, of the two controls. Values pass through those bindings; the box keeps none itself.
 */
#include "engine/gui/SliderFieldBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "platform/gui/CellBindings.h"
#include "platform/view/Matrix.h"

namespace {
constexpr double stepsPerUnit = 10;  // one decimal, as the fields show it
}  // namespace

SliderFieldBox::SliderFieldBox(const std::shared_ptr<Control>& sliders, const std::shared_ptr<Control>& fields,
                               std::span<const Row> rows, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    layout->setColumnStretch(1, 1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const Row& row = rows[r];
        auto* title = new QLabel(QString::fromUtf8(row.title), this);

        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QString::fromUtf8(row.name) + QStringLiteral("Slider"));
        // QSlider holds integers, so positions are tenths of a unit: a range of −180 to 180
        // becomes −1800 to 1800. bindSlider gets the same scale and must keep it, or slider and
        // field would disagree.
        slider->setRange(static_cast<int>(row.minimum * stepsPerUnit), static_cast<int>(row.maximum * stepsPerUnit));
        // 100 positions, so a page step moves the value by 10 units.
        slider->setPageStep(static_cast<int>(stepsPerUnit * 10));
        slider->setMinimumWidth(160);
        bindSlider(slider, sliders, stepsPerUnit, r, 0);

        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromUtf8(row.name));
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-100.0")) + 16);
        bindLineEdit(field, fields, r, 0);

        title->setBuddy(field);
        layout->addWidget(title, r, 0);
        layout->addWidget(slider, r, 1);
        layout->addWidget(field, r, 2);
    }
    // The empty line below the last parameter takes the spare height, so the rows stay packed at
    // the top.
    layout->setRowStretch(static_cast<int>(rows.size()), 1);
}
