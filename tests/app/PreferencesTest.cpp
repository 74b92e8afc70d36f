/*
 * Checks how the two display switches travel between the stored defaults, a Preferences object and
 * its panel. The object takes its values from the defaults when constructed, serves them through
 * DisplayPreferences while it lives, and stores them when the termination notification is posted.
 * The order in each test matters for that reason: defaults are set before construction, and stored
 * values are read after terminate().
 */
#include "app/Preferences.h"

#include <QCheckBox>
#include <QWidget>

#include <gtest/gtest.h>

#include "engine/HeadlessContext.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gui/Application.h"
#include "platform/gui/FrameAutosave.h"
#include "platform/view/Control.h"
#include "support/TemporaryDefaults.h"
#include "toolkit/QVDefaults.h"

namespace {

// temporaryDefaults_ is constructed before SetUp and destroyed after the test body, so
// QVInitDefaults and the tests' Preferences run while it exists.
class PreferencesTest : public ::testing::Test {
protected:
    TemporaryDefaults temporaryDefaults_{"prefs"};
    void SetUp() override { QVInitDefaults(); }
    UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }
    void terminate() {
        NotificationCenter::defaultCenter().postNotification(NSApplicationWillTerminateNotification, nullptr);
    }
};

// Matches part of the title, case included. A title that fits no box clicks nothing and raises no
// failure here; the expectations after the call have to notice.
void click(Preferences& preferences, const char* title) {
    for (QCheckBox* box : preferences.panel()->findChildren<QCheckBox*>())
        if (box->text().contains(title)) box->click();
}

}  // namespace

TEST_F(PreferencesTest, AFirstRunShowsBothAndQuittingWritesBothKeys) {
    {
        Preferences preferences;
        EXPECT_EQ(DisplayPreferences::current(), &preferences);
        EXPECT_TRUE(DisplayPreferences::currentShowsDivider());
        EXPECT_TRUE(DisplayPreferences::currentShowsLabels());
        EXPECT_FALSE(defaults().stringForKey("ShowsLabels"));  // nothing is written before the end
        terminate();
    }
    EXPECT_EQ(DisplayPreferences::current(), nullptr);
    // The two keys are spelled differently, ShowsLabels but ShowDivider, and both spellings are
    // what stored settings depend on.
    EXPECT_EQ(defaults().stringForKey("ShowsLabels"), "YES");
    EXPECT_EQ(defaults().stringForKey("ShowDivider"), "YES");
}

TEST_F(PreferencesTest, StoredValuesSetTheSwitchesAndAbsentOnesKeepTheirDefault) {
    struct Case {
        const char* showsLabels;  // nullptr: absent
        const char* showDivider;
        bool labels, divider;
    };
    // An absent key leaves the switch on, but an unreadable value does not: "garbage" turns labels
    // off. Case is ignored, as "no" and "TRUE" show, and "1" and "0" count too.
    const Case cases[] = {
        {"YES", "NO", true, false},
        {"NO", nullptr, false, true},
        {nullptr, "no", true, false},
        {"1", "0", true, false},
        {"garbage", "TRUE", false, true},
    };
    for (const Case& c : cases) {
        // Both keys are cleared first, as a value from the case before would otherwise stand in
        // for an absent one.
        defaults().removeObjectForKey("ShowsLabels");
        defaults().removeObjectForKey("ShowDivider");
        if (c.showsLabels) defaults().setString(c.showsLabels, "ShowsLabels");
        if (c.showDivider) defaults().setString(c.showDivider, "ShowDivider");
        Preferences preferences;
        EXPECT_EQ(preferences.showsLabels(), c.labels) << c.showsLabels;
        EXPECT_EQ(DisplayPreferences::currentShowsDivider(), c.divider) << c.showDivider;
    }
}

TEST_F(PreferencesTest, ASwitchRedrawsTheMainWindowAndItsStateIsStoredAtTheEnd) {
    {
        HeadlessContext requests;  // counts the redraws asked of the main window
        Preferences preferences;
        EXPECT_EQ(FrameAutosave::frameAutosaveName(preferences.panel()), "Prefs");
        EXPECT_TRUE(preferences.panel()->windowFlags() & Qt::Tool);
        click(preferences, "divider");
        EXPECT_EQ(requests.redrawCount(), 1);
        EXPECT_FALSE(preferences.showsDivider());
        EXPECT_TRUE(preferences.showsLabels());
        click(preferences, "labels");
        EXPECT_EQ(requests.redrawCount(), 2);
        EXPECT_FALSE(DisplayPreferences::currentShowsLabels());
        terminate();
    }
    EXPECT_EQ(defaults().stringForKey("ShowsLabels"), "NO");
    EXPECT_EQ(defaults().stringForKey("ShowDivider"), "NO");
    // Without a main window a switch change asks nothing of anyone.
    Preferences preferences;
    // The new object starts from the "NO" stored above, so the click turns the divider on again.
    EXPECT_FALSE(preferences.showsDivider());
    click(preferences, "divider");
    EXPECT_TRUE(preferences.showsDivider());
}

TEST_F(PreferencesTest, QuittingWithoutPreferencesWritesNothing) {
    // The notification finds no Preferences to answer it. The keys have to stay absent, not merely
    // hold the default "YES".
    terminate();
    EXPECT_FALSE(defaults().objectForKey("ShowsLabels"));
    EXPECT_FALSE(defaults().objectForKey("ShowDivider"));
}
