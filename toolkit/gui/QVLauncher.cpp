/*
 * Shows start-up progress while the caller's code keeps the event loop waiting. Changes to the bar
 * or message are followed by flush, which paints at once.
 */
#include "toolkit/gui/QVLauncher.h"

#include "platform/foundation/RunLoop.h"

QVLauncher& QVLauncher::sharedInstance() { return sharedPanel<QVLauncher>(); }

QVLauncher::QVLauncher()
    : QVTextPanel(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint,
                  QSize(380, 170), "Clarivo") {
    addText(QRect(20, 16, 340, 48), 32, 0, "Clarivo");
    version_ = addText(QRect(20, 64, 340, 20), 12, 1, localizedString("AppVersion"));
    comment_ = addText(QRect(20, 92, 340, 22), 14, 0, "");
    progress_ = std::make_shared<QVProgressBar>();
    addView(progress_, QRect(20, 118, 340, 12));
    progress_->setBarColor(blue());
    url_ = addText(QRect(20, 140, 340, 20), 12, 2, makerAddress);
    url_->display();
}

void QVLauncher::showPanel() {
    bringToFront();
    flush();
}

void QVLauncher::setWillHaveSteps(int n) {
    // At least 1, as nextStep divides by it.
    steps_ = n > 0 ? n : 1;
    step_ = 0;
}

void QVLauncher::nextStep() {
    ++step_;
    // The cast avoids integer division: step 1 of 3 gives 0.33, not 0.
    progress_->setDoubleValue(static_cast<double>(step_) / steps_);
    flush();
}

void QVLauncher::setTitle(const std::string& text) {
    comment_->setTitle(text);
    flush();
}

void QVLauncher::nextStepWithTitle(const std::string& text) {
    nextStep();
    setTitle(text);
}

void QVLauncher::delayedClosePanel() {
    setTitle(localizedString("Done"));
    RunLoop::current().performAfterDelay(3.0, [this] { closePanel(); }, this);
}

// Closing only hides the widget, so the shared panel can be shown again.
void QVLauncher::closePanel() { panel()->close(); }

void QVLauncher::flush() {
    // repaint draws immediately, where update would wait for the event loop.
    if (panel()->isVisible()) panel()->repaint();
}
