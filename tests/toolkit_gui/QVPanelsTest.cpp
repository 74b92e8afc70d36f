/*
 * Checks the launch panel's progress and texts, its delayed closing, the lookup of localized
 * strings, and the info panel's date line. Both panels are shared instances, so whatever one test
 * sets is still there in the next; the first launcher test therefore reads the initial step count
 * before it changes it. Closing goes through the current run loop, which a test replaces with one
 * whose time it moves by hand.
 */
#include "toolkit/gui/QVAppInfo.h"
#include "toolkit/gui/QVLauncher.h"

#include <QWidget>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/ManualRunLoop.h"

TEST(QVLauncher, StepsFillTheBarPastOneWhenThereAreMoreThanAnnounced) {
    QVLauncher& launcher = QVLauncher::sharedInstance();
    EXPECT_EQ(&launcher, &QVLauncher::sharedInstance());
    EXPECT_EQ(launcher.steps(), 1);
    // A count below one leaves it at 1, which keeps the divisor of the progress from becoming
    // zero.
    for (int n : {0, -3}) {
        launcher.setWillHaveSteps(n);
        EXPECT_EQ(launcher.steps(), 1) << n;
    }
    launcher.setWillHaveSteps(4);
    launcher.nextStep();
    // Progress is the steps done over the steps announced: 1 / 4 here, then 2 / 4 after the titled
    // step.
    EXPECT_EQ(launcher.progress().doubleValue(), 0.25);
    launcher.nextStepWithTitle("Loading tools");
    EXPECT_EQ(launcher.progress().doubleValue(), 0.5);
    EXPECT_EQ(launcher.comment().title(), "Loading tools");
    for (int i = 0; i < 3; ++i) launcher.nextStep();
    EXPECT_EQ(launcher.step(), 5);
    // Five steps of four give 5 / 4; the value is not cut off at 1.
    EXPECT_EQ(launcher.progress().doubleValue(), 1.25);
    launcher.resetSteps();
    EXPECT_EQ(launcher.step(), 0);
    // Resetting clears the steps done but keeps the announced count.
    EXPECT_EQ(launcher.steps(), 4);
}

TEST(QVLauncher, TextsAreWhiteOnBrownWithTheDesignsFontsAndTheBarIsBlue) {
    QVLauncher& launcher = QVLauncher::sharedInstance();
    // The parentheses keep the preprocessor from taking the comma inside the braces as one between
    // macro arguments.
    EXPECT_EQ(launcher.comment().font(), (Graphics::Font{"Helvetica-Bold", 14}));
    EXPECT_EQ(launcher.version().font(), (Graphics::Font{"Helvetica-Bold", 12}));
    EXPECT_EQ(launcher.version().alignment(), 1);
    EXPECT_EQ(launcher.url().alignment(), 2);
    EXPECT_EQ(launcher.url().title(), QVTextPanel::makerAddress);
    for (QVShadowTextView* text : {&launcher.comment(), &launcher.version(), &launcher.url()}) {
        EXPECT_EQ(text->titleColor(), Color::whiteColor());
        EXPECT_EQ(text->shadowColor(), Color::colorWithCalibratedRed(0.25f, 0.1f, 0, 1));
    }
    EXPECT_EQ(launcher.progress().barColor(), Color::colorWithCalibratedRed(0, 0, 0.4f, 1));
}

TEST(QVLauncher, ShowsDoneAndClosesThreeSecondsLaterThroughTheRunLoop) {
    ManualRunLoop loop;
    // The timer for closing is put on the current loop, so this loop must be set before the
    // delayed close is asked for.
    RunLoop::setCurrent(&loop);
    QVLauncher& launcher = QVLauncher::sharedInstance();
    launcher.showPanel();
    EXPECT_TRUE(launcher.panel()->isVisible());
    {
        LogCapture log;
        launcher.delayedClosePanel();
        EXPECT_EQ(launcher.comment().title(), QVTextPanel::localizedString("Done"));
    }
    // The two advances add up to 2.9 and then 3.1 seconds, one on each side of the three-second
    // limit.
    loop.advanceBy(2.9);
    EXPECT_TRUE(launcher.panel()->isVisible());
    loop.advanceBy(0.2);
    EXPECT_FALSE(launcher.panel()->isVisible());
    // The loop is local to the test, so it must not stay current after the test returns.
    RunLoop::setCurrent(nullptr);
}

TEST(QVTextPanel, AMissingTextIsLoggedOncePerRequestAndShownAsItsKey) {
    LogCapture log;
    EXPECT_EQ(QVTextPanel::localizedString("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(QVTextPanel::localizedString("NoSuchKey"), "NoSuchKey");
    int lines = 0;
    // Each comparison adds 1 or 0. Two requests must give two lines, so a missing key is not
    // remembered as already reported.
    for (const std::string& line : log.lines())
        lines += line.find("Unknown localized string NoSuchKey requested") != std::string::npos;
    EXPECT_EQ(lines, 2);
}

TEST(QVAppInfo, ShowsTheDateLineItIsGiven) {
    QVAppInfo& info = QVAppInfo::sharedInstance();
    EXPECT_EQ(info.dateString(), "");
    info.setDateString("Version 1.0 of Wed Mar 17 1999");
    // Setting the string only stores it; showPanel copies it into the text view.
    EXPECT_EQ(info.date().title(), "");  // until shown
    info.showPanel();
    EXPECT_EQ(info.date().title(), "Version 1.0 of Wed Mar 17 1999");
    EXPECT_TRUE(info.panel()->isVisible());
    EXPECT_TRUE(info.panel()->windowFlags() & Qt::Tool);
    EXPECT_TRUE(info.panel()->windowFlags() & Qt::WindowStaysOnTopHint) << "it floats above the documents";
    EXPECT_EQ(info.date().font(), (Graphics::Font{"Helvetica-Bold", 14}));
    // The shared panel outlives the test and would otherwise stay open during the ones that
    // follow.
    info.panel()->close();
}
