/*
 * Builds the coloured, fixed-size window that the panels derive from and fills it with hosted
 * views. The constructor makes the window; derived constructors then add texts and views, and
 * bringToFront shows the result.
 */
#include "toolkit/gui/QVTextPanel.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "platform/foundation/Bundle.h"
#include "platform/gui/ViewHost.h"
#include "toolkit/gui/QtTextRasterizer.h"

const std::string QVTextPanel::makerAddress = "www.clarivo.example";

QVTextPanel::QVTextPanel(Qt::WindowFlags flags, QSize size, const std::string& windowTitle)
    : panel_(std::make_unique<QWidget>(nullptr, flags)) {
    // Done before any text is added, so that the text views have something to draw with.
    QtTextRasterizer::install();
    float r, g, b, a;
    yellow().getRed(&r, &g, &b, &a);
    QPalette palette = panel_->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(r, g, b, a));
    panel_->setPalette(palette);
    panel_->setAutoFillBackground(true);
    panel_->setFixedSize(size);
    panel_->setWindowTitle(QString::fromStdString(windowTitle));
}

QVTextPanel::~QVTextPanel() = default;

std::string QVTextPanel::localizedString(const std::string& key) {
    return Bundle::mainBundle().localizedString(key);
}

void QVTextPanel::addView(const std::shared_ptr<View>& view, QRect where) {
    // The view starts at the origin of its own host; the place in the panel is given to the host
    // below.
    view->setFrame(Rect(0, 0, static_cast<float>(where.width()), static_cast<float>(where.height())));
    // The panel owns the host as its child and deletes it.
    auto* host = new ViewHost(panel_.get());
    host->setView(view);
    host->setGeometry(where);
}

std::shared_ptr<QVShadowTextView> QVTextPanel::addText(QRect where, float points, int align,
                                                       const std::string& title) {
    auto text = std::make_shared<QVShadowTextView>();
    text->setFont({"Helvetica-Bold", points});
    text->setTitle(title);
    text->setAlignment(align);
    text->setTitleColor(white());
    text->setShadowColor(black());
    addView(text, where);
    return text;
}

void QVTextPanel::bringToFront() {
    // Falls back to the primary screen; with no screen at all the panel keeps its position.
    QScreen* screen = panel_->screen() ? panel_->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = panel_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        // move takes the corner including the window frame, which matches frameGeometry.
        panel_->move(frame.topLeft());
    }
    panel_->show();
    panel_->raise();
    panel_->activateWindow();
}
