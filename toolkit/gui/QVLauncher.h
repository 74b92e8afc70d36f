#pragma once

#include <memory>
#include <string>

#include "toolkit/QVProgressBar.h"
#include "toolkit/gui/QVTextPanel.h"

// The start-up panel: a message line, the version and a progress bar while the program
// starts; it closes itself 3 seconds after start-up is complete. The program shows it when
// launching begins (showPanel) and calls delayedClosePanel when launching has finished.
class QVLauncher : public QVTextPanel {
public:
    // Made on first use, kept until the program ends.
    static QVLauncher& sharedInstance();

    // Centred, in front, key, drawn at once.
    void showPanel();
    // n steps expected, 1 for n ≤ 0; none done.
    void setWillHaveSteps(int n);
    void resetSteps() { step_ = 0; }
    // One more step done: the bar shows step / steps (past 1 when there are more steps than
    // announced) and is drawn at once.
    void nextStep();
    // The message line, drawn at once.
    void setTitle(const std::string& text);
    void nextStepWithTitle(const std::string& text);
    // Shows "Done" and closes the panel 3.0 seconds later, through the run loop.
    void delayedClosePanel();
    void closePanel();

    int steps() const { return steps_; }
    int step() const { return step_; }
    QVShadowTextView& comment() const { return *comment_; }
    QVShadowTextView& version() const { return *version_; }
    QVShadowTextView& url() const { return *url_; }
    QVProgressBar& progress() const { return *progress_; }

private:
    friend class QVTextPanel;
    QVLauncher();
    // Draws the panel now.
    void flush();

    std::shared_ptr<QVShadowTextView> comment_;
    std::shared_ptr<QVShadowTextView> version_;
    std::shared_ptr<QVShadowTextView> url_;
    std::shared_ptr<QVProgressBar> progress_;
    int steps_ = 1;
    int step_ = 0;
};
