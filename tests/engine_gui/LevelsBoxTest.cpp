#include "engine/LevelsModule.h"
#include "platform/gui/ViewHost.h"
#include "tests/engine_gui/ToolBox.h"

#include <QMouseEvent>

namespace {

// A left-button event at a point of the host, y down as Qt has it.
void sendMouse(ViewHost* host, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, host->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(host, &event);
}

TEST(LevelsBox, DraggingAndTypingDriveTheTable) {
    LevelsModule tool;
    const auto box = buildBox(tool);
    ASSERT_TRUE(box);
    QLineEdit* fields[5];
    for (int i = 0; i < 5; ++i) {
        fields[i] = box->findChild<QLineEdit*>(QStringLiteral("Mark%1").arg(i));
        ASSERT_TRUE(fields[i]) << i;
    }
    auto* host = box->findChild<ViewHost*>();
    ASSERT_TRUE(host && host->view() == tool.levelsView().get());
    EXPECT_EQ(fields[2]->text(), "50.0");
    EXPECT_EQ(fields[4]->text(), "100.0");

    // The strip's design point (x, 5) lies at the frame's point x + (w − 256) / 2, and Qt counts
    // rows from the top.
    const int dx = (host->width() - 256) / 2, dy = (host->height() - 110) / 2;
    auto strip = [&](int x) { return QPoint(x + dx, host->height() - (5 + dy)); };
    sendMouse(host, QEvent::MouseButtonPress, strip(128));
    sendMouse(host, QEvent::MouseMove, strip(102));
    sendMouse(host, QEvent::MouseButtonRelease, strip(102));
    EXPECT_EQ(fields[1]->text(), "20.0");
    EXPECT_EQ(fields[2]->text(), "40.0");
    EXPECT_EQ(tool.transfer()[102], 128);

    // Typing: the table follows at once, the field keeps the text.
    tool.resetInspector();
    retype(fields[4], "80");
    EXPECT_EQ(fields[4]->text(), "80");
    EXPECT_NEAR(tool.levelsView()->markPoint(4), 0.8, 1e-12);
    EXPECT_EQ(tool.transfer()[204], 255);
    EXPECT_EQ(tool.transfer()[0], 0);

    tool.resetInspector();
    EXPECT_EQ(fields[4]->text(), "100.0");
    EXPECT_EQ(tool.transfer()[204], 204);
}

}  // namespace
