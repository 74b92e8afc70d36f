/*
 * Runs AlertPanel::run with an answerer, which receives the request and chooses in place of a
 * dialog, and with the real QMessageBox. The real box blocks inside run, so those tests queue a
 * zero-delay timer beforehand; its callback fires in the box's own event loop, finds it as the
 * active modal widget and presses it.
 */
#include "platform/gui/AlertPanel.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(AlertPanel, TheAnswererSeesTheRequestAndChooses) {
    AlertPanel::Request seen;
    AlertPanel::setAnswerer([&](const AlertPanel::Request& request) {
        seen = request;
        return AlertPanel::Answer::Alternate;
    });
    const auto answer = AlertPanel::run({"Close", "Save changes?", "Save", "Don't Save", ""});
    // The answerer holds a reference to the local seen, and the tests below need the real box, so
    // it is emptied before this test ends.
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
    // Cancel is the fifth text of the request, its otherButton, so the click comes back as Other.
    EXPECT_EQ(answer, AlertPanel::Answer::Other);
}

TEST(AlertPanel, EscapeCancelsOnlyWhereThereIsACancel) {
    struct Case {
        AlertPanel::Request request;
        bool escapeCloses;
    };
    const Case cases[] = {
        {{"Close", "Save changes?", "Save", "Don't Save", "Cancel"}, true},
        {{"Close", "Save changes?", "Save", "Don't Save", ""}, false},
    };
    for (const Case& c : cases) {
        bool stillShownAfterEscape = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
            stillShownAfterEscape = box->isVisible();
            // A box that ignores Escape has to be closed by a button, or run would never return.
            if (stillShownAfterEscape) box->buttons().front()->click();
        });
        const auto answer = AlertPanel::run(c.request);
        EXPECT_EQ(stillShownAfterEscape, !c.escapeCloses) << c.request.otherButton;
        if (c.escapeCloses) {
            EXPECT_EQ(answer, AlertPanel::Answer::Other);
        }
    }
}
