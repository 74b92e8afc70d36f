#include "platform/gui/FrameAutosave.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"
#include "support/TemporaryDefaults.h"

namespace {

class FrameAutosaveTest : public ::testing::Test {
protected:
    TemporaryDefaults defaults_{"frames"};
};

}  // namespace

// Also for a window that has children already (a panel with its layout and controls).
TEST_F(FrameAutosaveTest, AFrameIsSavedUnderItsNameAndComesBackForTheNextWindow) {
    for (bool withChildren : {false, true}) {
        SCOPED_TRACE(withChildren);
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
        ASSERT_TRUE(FrameAutosave::setFrameAutosaveName(&next, "Prefs"));
        EXPECT_EQ(next.size(), size);
        EXPECT_EQ(FrameAutosave::frameAutosaveName(&next), "Prefs");
    }
}

TEST_F(FrameAutosaveTest, ANameServesOneLiveWindowAtATime) {
    QWidget first, second;
    EXPECT_TRUE(FrameAutosave::setFrameAutosaveName(&first, "Doc.0"));
    EXPECT_FALSE(FrameAutosave::setFrameAutosaveName(&second, "Doc.0"));
    EXPECT_EQ(FrameAutosave::frameAutosaveName(&second), "");
    EXPECT_FALSE(FrameAutosave::setFrameAutosaveName(&second, ""));
    FrameAutosave::removeFrameAutosaveName(&first);
    EXPECT_TRUE(FrameAutosave::setFrameAutosaveName(&second, "Doc.0"));
}
