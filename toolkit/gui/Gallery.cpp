/*
 * Builds a window of group boxes, one for each kind of control, and runs it as a small program.
 * Each builder makes its controls, wraps the views in hosts and returns a box that Qt's parent
 * chain owns. Value labels are refreshed from the controls' actions, or from the buttons' clicks
 * for the progress bar, and are filled once by hand at the start. The panels are shared instances
 * outside the window, reached through buttons. The rasterizer and the colour drag are installed
 * before the first control is made.
 */
#include "toolkit/gui/Gallery.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gui/ViewHost.h"
#include "toolkit/QV2DSlider.h"
#include "toolkit/QVCircularSlider.h"
#include "toolkit/QVColorWell.h"
#include "toolkit/QVHaloTextView.h"
#include "toolkit/QVMinMaxSlider.h"
#include "toolkit/QVProgressBar.h"
#include "toolkit/QVShadowTextView.h"
#include "toolkit/gui/CircularSliderHost.h"
#include "toolkit/gui/QVAppInfo.h"
#include "toolkit/gui/QVLauncher.h"
#include "toolkit/gui/QtColorDrag.h"
#include "toolkit/gui/QtTextRasterizer.h"

namespace {

// The view goes in first, because the size hint is read from the host afterwards and then fixed,
// so a layout cannot stretch the control.
QWidget* hosted(const std::shared_ptr<View>& view, QWidget* parent) {
    auto* host = new ViewHost(parent);
    host->setView(view);
    host->setFixedSize(host->sizeHint());
    return host;
}

// The minimum width keeps the row steady while the value's text changes length.
QLabel* valueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setMinimumWidth(170);
    label->setObjectName(QStringLiteral("value"));
    return label;
}

// A group of the gallery: controls on the left, their value on the right.
QGroupBox* group(const char* title, QWidget* parent, QBoxLayout** controls) {
    // The caller gets the box as the result and its row through controls; the row is the box's own
    // layout and goes with it.
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    *controls = new QHBoxLayout(box);
    return box;
}

// A group with the slider and a label that shows its value after every action.
template <class Slider, class Text>
QGroupBox* sliderGroup(const char* title, QWidget* parent, std::shared_ptr<Slider> slider, Text text) {
    // Set by group() before its first use.
    QBoxLayout* row;
    QGroupBox* box = group(title, parent, &row);
    QLabel* label = valueLabel(box);
    // The slider is captured as a plain pointer: this function ends up in the slider's own action,
    // where a shared pointer would keep the slider alive through itself.
    const auto show = [label, text, s = slider.get()] { label->setText(QString::fromStdString(text(*s))); };
    slider->setAction([show](Control&) { show(); });
    // No action has been sent yet, so the first value is written by hand.
    show();
    row->addWidget(hosted(slider, box));
    row->addWidget(label);
    return box;
}

QGroupBox* sliders2D(QWidget* parent) {
    auto slider = std::make_shared<QV2DSlider>(Rect(0, 0, 120, 120));
    // Origin and size, not two corners: both axes run from -1 to 1.
    slider->setRange(Rect(-1, -1, 2, 2));
    return sliderGroup("Two-dimensional slider", parent, slider, [](const QV2DSlider& s) {
        return format("x %.2f   y %.2f", s.xValue(), s.yValue());
    });
}

QGroupBox* minMax(QWidget* parent) {
    auto slider = std::make_shared<QVMinMaxSlider>(Rect(0, 0, 300, 22));
    slider->setUpperLimit(100);
    slider->setLowerLimit(0);
    slider->setMaxValue(70);
    slider->setMinValue(20);
    return sliderGroup("Min-max slider", parent, slider, [](const QVMinMaxSlider& s) {
        return format("min %.1f   max %.1f   value %.1f", s.minValue(), s.maxValue(), s.doubleValue());
    });
}

QGroupBox* circular(QWidget* parent) {
    QBoxLayout* row;
    QGroupBox* box = group("Circular sliders (the whole circle; the arc 0–90)", parent, &row);
    // The maximum decides the start value too: 360 starts at 135, and 90 starts at 45, the middle
    // of its arc.
    for (double maxValue : {360.0, 90.0}) {
        auto slider = std::make_shared<QVCircularSlider>(Rect(0, 0, 110, 110));
        slider->setMaxValue(maxValue);
        slider->setDoubleValue(maxValue == 360 ? 135 : 45);
        QLabel* label = valueLabel(box);
        // Narrower than the 170 of valueLabel, as two sliders with their labels share this row.
        label->setMinimumWidth(90);
        const auto show = [label](QVCircularSlider& s) {
            label->setText(QString::fromStdString(format("%.1f° (%d)", s.doubleValue(), s.intValue())));
        };
        // The slider comes in as the argument, so the function holds only the label and can also
        // be called directly below.
        slider->setAction(show);
        show(*slider);
        row->addWidget(new CircularSliderHost(slider, box));
        row->addWidget(label);
    }
    return box;
}

QGroupBox* progress(QWidget* parent) {
    QBoxLayout* row;
    QGroupBox* box = group("Progress bar", parent, &row);
    auto bar = std::make_shared<QVProgressBar>(Rect(0, 0, 300, 14));
    bar->setBarColor(QVTextPanel::blue());
    QLabel* label = valueLabel(box);
    auto* step = new QPushButton(QStringLiteral("Step"), box);
    auto* reset = new QPushButton(QStringLiteral("Reset"), box);
    // Bar and label are set together so that they agree; the label takes the fraction times 100,
    // so 0.3 reads "30 %".
    const auto set = [label, b = bar.get()](double value) {
        b->setDoubleValue(value);
        label->setText(QString::fromStdString(format("%.0f %%", value * 100)));
    };
    // Steps on from the bar's own value, 0.3 to 0.4 for the first click. With the box as context,
    // the connection ends when the box is destroyed.
    QObject::connect(step, &QPushButton::clicked, box, [set, b = bar.get()] { set(b->doubleValue() + 0.1); });
    QObject::connect(reset, &QPushButton::clicked, box, [set] { set(0); });
    set(0.3);
    row->addWidget(hosted(bar, box));
    row->addWidget(step);
    row->addWidget(reset);
    row->addWidget(label);
    return box;
}

QGroupBox* texts(QWidget* parent) {
    auto* box = new QGroupBox(QStringLiteral("Shadowed and halo texts"), parent);
    auto* grid = new QGridLayout(box);
    // A mid-tone background shows both the white shadowed text and the white halo.
    box->setStyleSheet(QStringLiteral("QGroupBox { background: #7a8ba6; }"));
    // One column for each font size, with the shadowed text in row 0 and the halo text in row 1.
    int column = 0;
    for (float points : {12.0f, 18.0f, 28.0f}) {
        // The height follows the font: 12 points give 19.2 units, 28 points give 44.8.
        auto shadow = std::make_shared<QVShadowTextView>(Rect(0, 0, 190, points * 1.6f));
        shadow->setFont({"Helvetica-Bold", points});
        shadow->setTitle(format("Shadow %.0f", points));
        // The halo view is taller at the same font size, 61.6 units for 28 points.
        auto halo = std::make_shared<QVHaloTextView>(Rect(0, 0, 190, points * 2.2f));
        halo->setFont({"Helvetica-Bold", points});
        halo->setTitle(format("Halo %.0f", points));
        grid->addWidget(hosted(shadow, box), 0, column);
        grid->addWidget(hosted(halo, box), 1, column);
        ++column;
    }
    return box;
}

QGroupBox* wells(QWidget* parent) {
    QBoxLayout* row;
    QGroupBox* box = group("Colour wells (drag a colour out)", parent, &row);
    // Five opaque colours and one at half alpha; the fifth is given in device CMYK, the others in
    // calibrated RGB.
    const Color colors[] = {
        Color::colorWithCalibratedRed(0.9f, 0.1f, 0.1f, 1), Color::colorWithCalibratedRed(1, 0.6f, 0, 1),
        Color::colorWithCalibratedRed(0.2f, 0.7f, 0.2f, 1), Color::colorWithCalibratedRed(0, 0, 0.4f, 1),
        Color::colorWithDeviceCyan(0, 0, 0, 0.8f, 1),        Color::colorWithCalibratedRed(0.3f, 0.5f, 1, 0.5f),
    };
    for (const Color& color : colors) {
        auto well = std::make_shared<QVColorWell>(Rect(0, 0, 40, 30));
        well->setColor(color);
        QWidget* host = hosted(well, box);
        // The tool tip shows the colour's key string, so a well can be told apart from its
        // neighbours.
        host->setToolTip(QString::fromStdString(color.keyString()));
        row->addWidget(host);
    }
    // Takes up the spare width, so the wells stay together on the left.
    row->addStretch();
    return box;
}

QGroupBox* panels(QWidget* parent) {
    QBoxLayout* row;
    QGroupBox* box = group("Panels", parent, &row);
    auto* launcher = new QPushButton(QStringLiteral("Start-up panel"), box);
    auto* info = new QPushButton(QStringLiteral("Information panel"), box);
    // The whole sequence runs inside one click, before control returns to the event loop; the
    // steps are visible because the panel repaints itself at each one.
    QObject::connect(launcher, &QPushButton::clicked, box, [] {
        QVLauncher& panel = QVLauncher::sharedInstance();
        // Also sets the count of done steps to 0, so every click starts afresh; the three messages
        // below then give 1/3, 2/3 and 1.
        panel.setWillHaveSteps(3);
        panel.showPanel();
        for (const char* message : {"Reading the tools", "Building the inspector", "Opening"})
            panel.nextStepWithTitle(message);
        // Returns at once; the panel stays up with its last message until the delay is over.
        panel.delayedClosePanel();
    });
    QObject::connect(info, &QPushButton::clicked, box, [] {
        QVAppInfo& panel = QVAppInfo::sharedInstance();
        // The line must be set before showPanel, which copies it into the view. The temporary
        // strings behind c_str() live until the statement ends.
        panel.setDateString(format("%s %s of %s", QVTextPanel::localizedString("Version").c_str(),
                                   QVTextPanel::localizedString("AppVersion").c_str(), "Wed Mar 17 1999"));
        panel.showPanel();
    });
    row->addWidget(launcher);
    row->addWidget(info);
    row->addStretch();
    return box;
}

}  // namespace

QWidget* galleryWindow() {
    // Text views stay empty without a rasterizer, so it is installed before any of them is made.
    QtTextRasterizer::install();
    QtColorDrag::install();
    auto* window = new QWidget;
    // The window deletes itself on closing, so a caller must not delete it afterwards or keep a
    // plain pointer to it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Clarivo — toolkit gallery"));
    auto* layout = new QVBoxLayout(window);
    // A braced list is evaluated from left to right, so the groups are created in the order in
    // which they are stacked.
    for (QGroupBox* box : {sliders2D(window), minMax(window), circular(window), progress(window),
                           texts(window), wells(window), panels(window)})
        layout->addWidget(box);
    return window;
}

int showGallery() {
    // No pointer is kept, as the window disposes of itself when closed.
    galleryWindow()->show();

    // As at the program's start: the start-up panel over the window, gone 3 seconds later.
    QVLauncher& launcher = QVLauncher::sharedInstance();
    launcher.showPanel();
    launcher.delayedClosePanel();
    // Blocks until the application quits.
    return QApplication::exec();
}
