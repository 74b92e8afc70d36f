/*
 * Checks the shared behaviour of radio members with a small stand-alone implementation that stores
 * only its own state and enabling. The base class reaches the other members through group(), so
 * selecting, enabling and asking for the selected tag can start from any member and concern the
 * whole group. The NoDeselect and Single setters change one member only and so can produce mixed
 * states.
 */
#include "toolkit/QVRadioMember.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Members that keep their state and enabling, all in one group.
class Member : public QVRadioMember {
public:
    // Keeps a reference, not a copy: members are created while the vector is still being filled,
    // and each must later see those added after it. The vector must outlive the members.
    explicit Member(std::vector<QVRadioMember*>& all) : all_(all) {}
    int state() const override { return state_; }
    void setStateNoDeselect(int state) override { state_ = state; }
    bool isEnabled() const override { return enabled_; }
    void setSingleEnabled(bool flag) override { enabled_ = flag; }
    std::vector<QVRadioMember*> group() const override { return all_; }
    void setAction(std::function<void()>) override {}

private:
    std::vector<QVRadioMember*>& all_;
    int state_ = 0;
    bool enabled_ = true;
};

// Three members tagged 3, 5 and 7.
struct RadioGroup : ::testing::Test {
    RadioGroup() {
        for (int tag : {3, 5, 7}) {
            members.push_back(std::make_unique<Member>(group));
            members.back()->setTag(tag);
            group.push_back(members.back().get());
        }
    }
    std::vector<int> states() const {
        std::vector<int> result;
        for (const auto& member : members) result.push_back(member->state());
        return result;
    }
    std::vector<bool> enabled() const {
        std::vector<bool> result;
        for (const auto& member : members) result.push_back(member->isEnabled());
        return result;
    }
    // Declared before members so that it is destroyed after them, since they refer to it.
    std::vector<QVRadioMember*> group;
    std::vector<std::unique_ptr<Member>> members;
};

TEST_F(RadioGroup, StatesSetByTheProgram) {
    EXPECT_EQ(members[0]->selectedTag(), 0);  // none is on
    members[0]->setState(1);
    members[1]->setState(1);
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 0}));
    // Bypasses the group on purpose, which leaves two members on at once and lets the next check
    // show which one wins.
    members[2]->setStateNoDeselect(1);
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(members[2]->selectedTag(), 5);  // the first one on, in subview order
    members[1]->setState(0);  // off switches nothing else
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(members[0]->selectCellWithTag(3));
    EXPECT_EQ(states(), (std::vector<int>{1, 0, 0}));
    // True is returned even though no member has tag 4, so the result does not tell whether a tag
    // was found.
    EXPECT_TRUE(members[0]->selectCellWithTag(4));  // no such tag: all off
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0}));
    members[1]->setStateNoDeselect(1);
    // The caller is switched off as well, not only the others.
    members[1]->resetPeers();
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0}));
}

TEST_F(RadioGroup, AClickSwitchesTheOthersOffUnlessTheGroupIsDisabled) {
    EXPECT_TRUE(members[1]->mouseDown());
    EXPECT_TRUE(members[2]->mouseDown());
    EXPECT_TRUE(members[2]->mouseDown());  // on stays on
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));

    // Sent to one member, this disables all three. A press on a disabled member returns false and
    // leaves the states alone.
    members[0]->setEnabled(false);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(members[1]->mouseDown());
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));

    members[2]->setEnabled(true);
    // Only this member is disabled, so its press is refused, yet it still answers for the group:
    // the member tagged 7 is the one on.
    members[0]->setSingleEnabled(false);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(members[0]->mouseDown());
    EXPECT_EQ(members[0]->selectedTag(), 7);
}

}  // namespace
