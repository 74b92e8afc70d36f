#include "platform/gui/FrameAutosave.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/UserDefaults.h"

namespace {

class FrameAutosaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() / ("clarivo-frames-" + std::to_string(::getpid()) + ".plist");
        std::filesystem::remove(path_);
        ::setenv("CLARIVO_DEFAULTS", path_.c_str(), 1);
        UserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override {
        UserDefaults::resetStandardUserDefaults();
        std::filesystem::remove(path_);
        ::unsetenv("CLARIVO_DEFAULTS");
    }
    std::filesystem::path path_;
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

TEST_F(FrameAutosaveTest, ANameServesOneLiveWindowAtATime) {
    QWidget first, second;
    EXPECT_TRUE(FrameAutosave::setFrameAutosaveName(&first, "Doc.0"));
    EXPECT_FALSE(FrameAutosave::setFrameAutosaveName(&second, "Doc.0"));
    EXPECT_EQ(FrameAutosave::frameAutosaveName(&second), "");
    EXPECT_FALSE(FrameAutosave::setFrameAutosaveName(&second, ""));
    FrameAutosave::removeFrameAutosaveName(&first);
    EXPECT_TRUE(FrameAutosave::setFrameAutosaveName(&second, "Doc.0"));
}
