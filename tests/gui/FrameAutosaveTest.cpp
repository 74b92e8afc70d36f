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

TEST_F(FrameAutosaveTest, AFrameIsSavedUnderItsNameAndComesBackForTheNextWindow) {
    {
        QWidget window;
        ASSERT_TRUE(FrameAutosave::setFrameAutosaveName(&window, "Prefs"));
        window.show();
        window.resize(321, 123);
        window.close();
    }
    const auto stored = UserDefaults::standardUserDefaults().stringForKey("NSWindow Frame Prefs");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("321 123"), std::string::npos) << *stored;

    QWidget next;
    ASSERT_TRUE(FrameAutosave::setFrameAutosaveName(&next, "Prefs"));
    EXPECT_EQ(next.size(), QSize(321, 123));
    EXPECT_EQ(FrameAutosave::frameAutosaveName(&next), "Prefs");
}

TEST_F(FrameAutosaveTest, AWindowWithChildrenSavesItsFrameToo) {
    {
        QWidget window;
        new QVBoxLayout(&window);
        new QWidget(&window);
        ASSERT_TRUE(FrameAutosave::setFrameAutosaveName(&window, "Prefs"));
        window.show();
        window.resize(222, 111);
        window.close();
    }
    const auto stored = UserDefaults::standardUserDefaults().stringForKey("NSWindow Frame Prefs");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("222 111"), std::string::npos) << *stored;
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
