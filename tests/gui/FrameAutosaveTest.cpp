#include "platform/gui/AlertPanel.h"
#include "platform/gui/FrameAutosave.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

TEST(AlertPanel, TheAnswererSeesTheRequestAndChooses) {
    AlertPanel::Request seen;
    AlertPanel::setAnswerer([&](const AlertPanel::Request& request) {
        seen = request;
        return AlertPanel::Answer::Alternate;
    });
    const auto answer = AlertPanel::run({"Close", "Save changes?", "Save", "Don't Save", ""});
    AlertPanel::setAnswerer({});
    EXPECT_EQ(answer, AlertPanel::Answer::Alternate);
    EXPECT_EQ(seen.alternateButton, "Don't Save");
    EXPECT_TRUE(seen.otherButton.empty());
}

TEST(AlertPanel, TheRealAlertShowsOneButtonPerTextAndAnswersTheOneClicked) {
    int buttons = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        buttons = int(box->buttons().size());
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == "Cancel") button->click();
        }
    });
    const auto answer = AlertPanel::run({"Close", "Save changes?", "Save", "Don't Save", "Cancel"});
    EXPECT_EQ(buttons, 3);
    EXPECT_EQ(answer, AlertPanel::Answer::Other);
}
