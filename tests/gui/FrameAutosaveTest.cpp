/*
 * Keeps window frames in the user defaults, under "NSWindow Frame " and the window's autosave
 * name. Giving a window its name also applies the frame stored there, so a test writes or saves
 * the frame first and names the window afterwards. A name belongs to one live window until it is
 * removed or the window is destroyed.
 */
#include "platform/gui/FrameAutosave.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"
#include "platform/gui/ScreenGeometry.h"
#include "support/TemporaryDefaults.h"

namespace {

class FrameAutosaveTest : public ::testing::Test {
protected:
    // Built anew for each test, since the test framework makes one fixture object per test.
    TemporaryDefaults defaults_{"frames"};
};

}  // namespace

// Also for a window that has children already (a panel with its layout and controls).
TEST_F(FrameAutosaveTest, AFrameIsSavedUnderItsNameAndComesBackForTheNextWindow) {
    for (bool withChildren : {false, true}) {
        SCOPED_TRACE(withChildren);
        // The second pass begins with the 321 by 123 of the first still stored under the same
        // name, so finding 222 by 111 proves that the new size was written over it.
        const QSize size = withChildren ? QSize(222, 111) : QSize(321, 123);
        {
            QWidget window;
            if (withChildren) {
                new QVBoxLayout(&window);
                new QWidget(&window);
            }
            ASSERT_TRUE(FrameAutosave::setFrameAutosaveName(&window, "Prefs"));
            window.show();
            window.resize(size);
            window.close();
        }
        const auto stored = UserDefaults::standardUserDefaults().stringForKey("NSWindow Frame Prefs");
        ASSERT_TRUE(stored);
        EXPECT_NE(stored->find(std::to_string(size.width()) + " " + std::to_string(size.height())), std::string::npos)
            << *stored;

        QWidget next;
        // The name is free again because the first window was destroyed at the end of its block.
        ASSERT_TRUE(FrameAutosave::setFrameAutosaveName(&next, "Prefs"));
        EXPECT_EQ(next.size(), size);
        EXPECT_EQ(FrameAutosave::frameAutosaveName(&next), "Prefs");
    }
}

TEST_F(FrameAutosaveTest, ANameServesOneLiveWindowAtATime) {
    QWidget first, second;
    EXPECT_TRUE(FrameAutosave::setFrameAutosaveName(&first, "Doc.0"));
    EXPECT_FALSE(FrameAutosave::setFrameAutosaveName(&second, "Doc.0"));
    // A refused window is left without a name, and the holder keeps its own.
    EXPECT_EQ(FrameAutosave::frameAutosaveName(&second), "");
    EXPECT_FALSE(FrameAutosave::setFrameAutosaveName(&second, ""));
    FrameAutosave::removeFrameAutosaveName(&first);
    EXPECT_TRUE(FrameAutosave::setFrameAutosaveName(&second, "Doc.0"));
}

// A frame from the defaults larger than the screen, or off it, is brought into the screen's
// available area, as a window manager would; one that fits stays as it is.
TEST_F(FrameAutosaveTest, AStoredFrameIsKeptWithinTheScreen) {
    QWidget probe;
    const QRect area = ScreenGeometry::availableGeometry(probe);
    // The frames of 200 by 100 below must fit, or their expected places would be wrong.
    ASSERT_GT(area.width(), 200);
    ASSERT_GT(area.height(), 100);
    // One past the last column and row, whereas QRect's own right() and bottom() give the last
    // ones.
    const int right = area.left() + area.width(), bottom = area.top() + area.height();
    struct Case { std::string stored; QRect want; };
    // The size is limited first, then the position. A left edge at right - 50 with width 200 would
    // stick out by 150, so it moves to right - 200. The row with the largest 64-bit numbers would
    // overflow if position and size were simply added; its height of 40 fits and is kept.
    const Case cases[] = {
        {"0 0 30000 30000", area},
        {"32767 32767 32767 32767", area},
        {"-5000 -4000 200 100", QRect(area.left(), area.top(), 200, 100)},
        {"90000 90000 200 100", QRect(right - 200, bottom - 100, 200, 100)},
        {std::to_string(right - 50) + " 10 200 100", QRect(right - 200, std::max(10, area.top()), 200, 100)},
        {"9223372036854775807 -9223372036854775807 9223372036854775807 40",
         QRect(area.left(), area.top(), area.width(), 40)},
        {std::to_string(area.left() + 5) + " " + std::to_string(area.top() + 7) + " 200 100",
         QRect(area.left() + 5, area.top() + 7, 200, 100)},
    };
    for (const Case& c : cases) {
        UserDefaults::standardUserDefaults().setString(c.stored, "NSWindow Frame Prefs");
        QWidget window;
        ASSERT_TRUE(FrameAutosave::setFrameAutosaveName(&window, "Prefs"));
        EXPECT_EQ(QRect(window.pos(), window.size()), c.want) << c.stored;
        FrameAutosave::removeFrameAutosaveName(&window);
    }
}
