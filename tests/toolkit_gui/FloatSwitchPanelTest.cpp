/*
 * Checks a panel that a right click switches between floating and not floating. The choice is
 * stored under the panel's frame autosave name and read back when that name is set, so a stored
 * value has to exist before setFrameAutosaveName is called.
 */
#include "toolkit/gui/FloatSwitchPanel.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

#include "platform/foundation/UserDefaults.h"
#include "tests/support/TemporaryDefaults.h"

namespace {

class FloatSwitchPanelTest : public ::testing::Test {
protected:
    // The value under the key in the defaults file, as the next run reads it.
    std::optional<std::string> stored(const std::string& key) const {
        // A separate store opened on the file shows what has really been written, not what the
        // shared store holds in memory.
        UserDefaults file(UserDefaults::defaultsPath());
        return file.stringForKey(key);
    }
    TemporaryDefaults defaults{"float"};
};

TEST_F(FloatSwitchPanelTest, ARightClickTogglesFloatingAndTheChoiceIsReadBackAtTheNextStart) {
    UserDefaults::standardUserDefaults().setBool(true, "Settings");
    {
        FloatSwitchPanel panel;
        auto* label = new QLabel("tools", &panel);
        (new QVBoxLayout(&panel))->addWidget(label);
        ASSERT_TRUE(panel.setFrameAutosaveName("Settings"));
        EXPECT_TRUE(panel.isFloatingPanel());
        panel.show();

        // The label passes the press on to its parent. Were it handled twice, the panel would be
        // floating again and the next check would fail.
        QTest::mouseClick(label, Qt::RightButton);  // once, though the label passes it on
        EXPECT_FALSE(panel.isFloatingPanel());
        // Qt hides a shown widget when its window flags change, so a switch has to leave the panel
        // on screen.
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(stored("Settings"), "NO");

        QTest::mouseClick(&panel, Qt::RightButton);
        EXPECT_TRUE(panel.isFloatingPanel());
        EXPECT_EQ(stored("Settings"), "YES");
        QTest::mouseClick(label, Qt::LeftButton);  // other buttons change nothing
        EXPECT_TRUE(panel.isFloatingPanel());
        // Leaves the panel not floating, the opposite of the value set at the start, so the second
        // panel can only get it from the stored choice.
        QTest::mouseClick(label, Qt::RightButton);
    }
    // Drops the shared store, so that the next panel reads from the file as a new run would.
    UserDefaults::resetStandardUserDefaults();
    FloatSwitchPanel next;
    ASSERT_TRUE(next.setFrameAutosaveName("Settings"));
    EXPECT_FALSE(next.isFloatingPanel());
}

TEST_F(FloatSwitchPanelTest, WithoutAStoredChoiceOrANameItIsNotFloating) {
    FloatSwitchPanel named;
    ASSERT_TRUE(named.setFrameAutosaveName("Elsewhere"));
    EXPECT_FALSE(named.isFloatingPanel());

    FloatSwitchPanel unnamed;
    unnamed.setFloatingPanel(true);
    unnamed.show();
    // The switch still works without a name, turning floating off, but there is no key to store
    // the choice under.
    QTest::mouseClick(&unnamed, Qt::RightButton);
    EXPECT_FALSE(unnamed.isFloatingPanel());
    EXPECT_FALSE(stored("").has_value());
}

}  // namespace
