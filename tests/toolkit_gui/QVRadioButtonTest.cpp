/*
 * Checks that radio buttons under one parent act as a group: switching one on switches its peers
 * off, and enabling or disabling one carries over to the others. The fixture records the tag each
 * button sends, so a test can tell a user's click, which sends the action, from a change made by
 * the program, which does not.
 */
#include "toolkit/gui/QVRadioButton.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Three radio buttons tagged 3, 5 and 7 beside a plain button, each sending its tag.
struct RadioGroup : ::testing::Test {
    // The parent owns and deletes the buttons; the vector merely points to them. No tag is 0,
    // because selectedTag() answers 0 when none is on. Rows 30 apart with a height of 25 do not
    // overlap, so a click in a button's middle hits that one alone.
    RadioGroup() {
        for (int tag : {3, 5, 7}) {
            auto* button = new QVRadioButton(QString::number(tag), &parent);
            button->setTag(tag);
            button->setGeometry(0, buttons.size() * 30, 80, 25);
            button->setAction([this, tag] { sent.push_back(tag); });
            buttons.push_back(button);
        }
        new QPushButton("plain", &parent);
        parent.show();
    }
    std::vector<int> states() const {
        std::vector<int> result;
        for (QVRadioButton* button : buttons) result.push_back(button->state());
        return result;
    }
    QWidget parent;
    std::vector<QVRadioButton*> buttons;
    std::vector<int> sent;
};

TEST_F(RadioGroup, AClickSwitchesTheOthersOffAndSendsTheAction) {
    // The plain button has the same parent but is not counted in the group.
    EXPECT_EQ(buttons[0]->group().size(), 3u);
    EXPECT_EQ(buttons[0]->selectedTag(), 0);  // none is on
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 0}));
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QTest::mouseClick(buttons[2], Qt::LeftButton);  // on stays on
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(buttons[0]->selectedTag(), 7);
    // The second click on the last button changes no state, yet it sends 7 again.
    EXPECT_EQ(sent, (std::vector<int>{5, 7, 7}));
}

TEST_F(RadioGroup, DisablingOneDisablesTheGroupAndDisabledClicksDoNothing) {
    buttons[0]->setEnabled(false);
    for (QVRadioButton* button : buttons) EXPECT_FALSE(button->isEnabled());
    // Both ways in are tried: a mouse event and a direct call of click().
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    buttons[1]->click();
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(sent.empty());

    buttons[2]->setEnabled(true);
    // setEnabled on the third button has brought back all three, while setSingleEnabled affects
    // just the one it is called on.
    buttons[0]->setSingleEnabled(false);
    EXPECT_EQ(std::vector<bool>({buttons[0]->isEnabled(), buttons[1]->isEnabled(), buttons[2]->isEnabled()}),
              std::vector<bool>({false, true, true}));
}

TEST_F(RadioGroup, TheProgramsChangesSendNoAction) {
    buttons[1]->setState(1);
    // The selection may be asked of any peer: the first button switches the third on and the
    // second off.
    EXPECT_TRUE(buttons[0]->selectCellWithTag(7));
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));
    buttons[1]->resetPeers();
    EXPECT_TRUE(sent.empty());
    // sendAction sends the button's own tag, 5, although 7 was the one selected.
    buttons[1]->sendAction();
    EXPECT_EQ(sent, std::vector<int>{5});
}

}  // namespace
