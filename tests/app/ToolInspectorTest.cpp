/*
 * Drives the tool inspector through its chooser buttons, shortcuts and panel, and checks which
 * module is active, when Commit and Reset are enabled and which module holds the picture. The
 * fixture adds the registry's modules in order, so a chooser tag, an index into toolActions() and
 * an index into tools all mean the same tool. A picture reaches the inspector in two steps: it is
 * set on the headless context, then a ContextSwitch notification is posted. SetUp only prepares
 * the bitmap, so a test that needs an open picture calls openPicture(true) first.
 */
#include "app/ToolInspector.h"

#include <QAction>
#include <QLineEdit>
#include <QWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "toolkit/gui/FloatSwitchPanel.h"
#include "toolkit/gui/InspectorView.h"
#include "toolkit/gui/QVRadioButton.h"

namespace {

// The seven tools registered with an inspector of their own, over a headless application
// whose picture is 8 × 8 grey; the first tool is shown.
class ToolInspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const ModuleRegistry::Entry& entry : ModuleRegistry::tools()) {
            // The module is stored before the inspector gets a reference to it; the vector holds
            // pointers, so the module keeps its address when the vector grows.
            tools.push_back(entry.make());
            ASSERT_TRUE(inspector.addTool(*tools.back())) << entry.name;
        }
        picture = CompactBitmap::initWithPixelSize(8, 8);
        // The fill goes by bytesPerRow() because a row may be longer than its eight pixels. The
        // value 100 leaves room above it for a brightness commit to show.
        std::memset(picture->bitmapData(), 100, picture->bytesPerRow() * 8);
        inspector.setInspectorIndex(0);
    }

    void openPicture(bool open) {
        // The context changes before the notification goes out, so whoever reacts to it already
        // finds the new state there.
        context.setBitmap(open ? picture : nullptr);
        NotificationCenter::defaultCenter().postNotification("ContextSwitch", nullptr);
    }
    // Needs a tool to be shown, which SetUp ensures by choosing index 0, and an owner that really
    // is a Module, since the cast's result is dereferenced at once.
    Module& active() { return *dynamic_cast<Module*>(inspector.activeOwner()); }

    HeadlessContext context;
    std::vector<std::unique_ptr<Module>> tools;
    // Declared after the context and the tools, so it is destroyed before them and the modules it
    // was given outlive it.
    ToolInspector inspector;
    std::shared_ptr<CompactBitmap> picture;
};

TEST_F(ToolInspectorTest, TheChooserHasTheSevenToolsWithTheirKeys) {
    const char* const titles[] = {"Brightness", "Levels", "Balance", "Saturation", "Tone", "Sharpness",
                                  "Noise Reduction"};
    ASSERT_EQ(inspector.toolActions().size(), 7);
    for (int tag = 0; tag < 7; ++tag) {
        QVRadioButton* button = inspector.chooserButton(tag);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->tag(), tag);
        EXPECT_EQ(button->text(), titles[tag]);
        // Keys count from one and tags from zero: tag 0 has Ctrl+1, tag 6 has Ctrl+7.
        const QKeySequence key(QString("Ctrl+%1").arg(tag + 1));
        EXPECT_EQ(inspector.toolActions()[tag]->shortcut(), key);
        EXPECT_TRUE(button->toolTip().contains(key.toString(QKeySequence::NativeText))) << button->toolTip().toStdString();
    }
    EXPECT_EQ(inspector.commitAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    EXPECT_EQ(inspector.resetAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    EXPECT_EQ(inspector.chooserButton(0)->selectedTag(), 0);
    EXPECT_TRUE(inspector.chooserButton(0)->isChecked());

    QTest::mouseClick(inspector.chooserButton(2), Qt::LeftButton);
    EXPECT_EQ(inspector.activeTag(), 2);
    EXPECT_EQ(inspector.activeOwner(), tools[2].get());
    EXPECT_EQ(inspector.hostView()->currBox()->parentWidget(), inspector.hostView());
    EXPECT_EQ(inspector.activeInspector(), tools[2]->inspectorBox());
}

TEST_F(ToolInspectorTest, CommitAndResetAreEnabledExactlyWhileThereIsAPicture) {
    const auto buttons = inspector.panel()->findChildren<QPushButton*>();
    // Finds a panel button by its label. The cast on the last return gives both returns the same
    // type, without which the lambda's return type could not be deduced.
    auto button = [&](const char* title) {
        for (QPushButton* b : buttons) {
            if (b->text() == title) return b;
        }
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_TRUE(button("Commit") && button("Reset"));
    // Starting closed and opening twice covers both directions of the change, including a picture
    // opened after another was closed.
    for (bool open : {false, true, false, true}) {
        openPicture(open);
        for (QAction* action : {inspector.commitAction(), inspector.resetAction()}) EXPECT_EQ(action->isEnabled(), open);
        EXPECT_EQ(button("Commit")->isEnabled(), open);
        EXPECT_EQ(button("Reset")->isEnabled(), open);
    }
}

TEST_F(ToolInspectorTest, TheKeysWorkFromAnyWindowTheActionsAreAddedTo) {
    openPicture(true);
    // A bare widget that knows nothing of the inspector: whatever the keys do here comes from
    // addActionsTo() alone.
    QWidget window;
    inspector.addActionsTo(&window);
    window.show();
    window.activateWindow();
    // Qt delivers window shortcuts to the active window only, so without this wait the key clicks
    // below could go nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(inspector.activeOwner(), tools[2].get());
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
    ASSERT_EQ(inspector.activeOwner(), tools[0].get());

    ASSERT_TRUE(active().typeIntoField("Brightness", "50"));
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_GT(picture->bitmapData()[0], 100);
    EXPECT_TRUE(context.isEdited());

    // Typed again so that Reset has a nonzero value to clear, whatever Commit left in the field.
    ASSERT_TRUE(active().typeIntoField("Brightness", "50"));
    QTest::keyClick(&window, Qt::Key_Backspace, Qt::ControlModifier);
    // The field is read back through the module's action description, which writes the number with
    // six decimals.
    EXPECT_NE(active().lumoraActionRepresentation().find("Brightness = \"0.000000\""), std::string::npos);

    openPicture(false);  // disabled: the keys do nothing
    // The spies are created only now, so they count none of the presses made while the picture was
    // open.
    QSignalSpy commits(inspector.commitAction(), &QAction::triggered);
    QSignalSpy resets(inspector.resetAction(), &QAction::triggered);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(commits.count() + resets.count(), 0);
}

TEST_F(ToolInspectorTest, ClosingThePanelEndsTheToolAndOnlyPickingAnotherStartsOne) {
    openPicture(true);
    inspector.showPanel();
    // Compares pointers: the running tool works on the very bitmap of the context, and a null
    // bitmap below means that the tool has ended.
    EXPECT_EQ(tools[0]->currentBitmap(), picture);
    inspector.panel()->close();
    EXPECT_EQ(tools[0]->currentBitmap(), nullptr);
    inspector.showPanel();
    EXPECT_EQ(tools[0]->currentBitmap(), nullptr);
    inspector.toolActions()[0]->trigger();  // the tool already shown: nothing
    EXPECT_EQ(tools[0]->currentBitmap(), nullptr);
    // Index 4 differs from the tool shown, so this trigger is a real switch and hands the picture
    // to the new tool.
    inspector.toolActions()[4]->trigger();
    EXPECT_EQ(tools[4]->currentBitmap(), picture);
}

TEST_F(ToolInspectorTest, ThePanelTakesTheKeyboardOnlyForAPressIntoATextField) {
    FloatSwitchPanel& panel = *inspector.panel();
    panel.show();
    // Reads the flag from the native window, which exists only once the panel has been shown;
    // hence panel.show() comes first.
    auto acceptsFocus = [&] { return !panel.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus); };
    EXPECT_FALSE(acceptsFocus());
    QTest::mouseClick(inspector.chooserButton(1), Qt::LeftButton);
    EXPECT_FALSE(acceptsFocus());
    // Looked up after the click on chooser button 1, because the box in the host view is now that
    // tool's.
    QLineEdit* field = inspector.hostView()->currBox()->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_TRUE(acceptsFocus());
}

}  // namespace
