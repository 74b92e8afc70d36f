/*
 * Stacks the tool's own levels view above five titled line edits, each bound to one cell of the
 * tool's field matrix.
 */
#include "engine/gui/LevelsBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "engine/LevelsModule.h"
#include "platform/gui/CellBindings.h"
#include "platform/gui/ViewHost.h"
#include "platform/view/Matrix.h"

LevelsBox::LevelsBox(LevelsModule& owner, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);

    auto* host = new ViewHost(this);
    host->setView(owner.levelsView());
    // The size hint is taken once, after setView, so that it can reflect the view being shown.
    host->setFixedSize(host->sizeHint());
    layout->addWidget(host, 0, Qt::AlignHCenter);

    static const char* const titles[5] = {"Black", "1/4", "Mid", "3/4", "White"};
    auto* fields = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        auto* title = new QLabel(QString::fromUtf8(titles[i]), this);
        title->setAlignment(Qt::AlignHCenter);
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("Mark%1").arg(i));
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-100.0%")) + 12);
        // The marks lie along row 0, one per column, whereas SliderFieldBox binds its parameters
        // down column 0.
        bindLineEdit(field, owner.fieldMatrix(), 0, i);
        fields->addWidget(title, 0, i);
        fields->addWidget(field, 1, i, Qt::AlignHCenter);
    }
    layout->addLayout(fields);
    // Takes up spare height, keeping the view and fields together at the top.
    layout->addStretch(1);
}
