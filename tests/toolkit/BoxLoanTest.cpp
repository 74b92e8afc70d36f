#include "toolkit/BoxLoan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Views as names in a tree kept by their superviews; every move is written down.
struct Node {
    std::string name;
    Node* superview = nullptr;
};

class Tree : public BoxLoan<Node*>::Views {
public:
    Node* superview(Node* const& view) const override { return view->superview; }
    void moveInto(Node* const& view, Node* const& superview) override {
        view->superview = superview;
        moves.push_back(view->name + " > " + (superview ? superview->name : "off screen"));
    }
    std::vector<std::string> moves;
};

struct Lending : ::testing::Test {
    Node host{"host"}, window{"window"}, panel{"panel"};
    Node box{"box", &window}, other{"other", &panel}, loose{"loose"};
    Tree tree;
    BoxLoan<Node*> loan{&host, tree};
};

TEST_F(Lending, AReplacedBoxGoesBackToTheViewItCameFrom) {
    EXPECT_TRUE(loan.lend(&box));
    EXPECT_FALSE(loan.lend(&box));  // the same box again: nothing
    EXPECT_FALSE(loan.lend(nullptr));
    EXPECT_EQ(loan.mother(), &window);
    EXPECT_TRUE(loan.lend(&other));
    EXPECT_EQ(loan.current(), &other);
    EXPECT_EQ(loan.mother(), &panel);
    EXPECT_TRUE(loan.lend(&loose));  // a box from nowhere goes off screen when replaced
    EXPECT_TRUE(loan.lend(&box));
    EXPECT_EQ(tree.moves, (std::vector<std::string>{"box > host", "box > window", "other > host", "other > panel",
                                                    "loose > host", "loose > off screen", "box > host"}));
}

TEST_F(Lending, GivingBackKeepsTheBoxCurrentAndABoxAlreadyInTheHostKeepsItsMother) {
    loan.lend(&box);
    loan.giveBack();
    EXPECT_EQ(box.superview, &window);
    EXPECT_EQ(loan.current(), &box);
    loan.giveBack();  // no longer in the host: nothing moves
    EXPECT_EQ(tree.moves.size(), 2u);

    other.superview = &host;  // put there by someone else
    loan.lend(&other);
    EXPECT_EQ(loan.mother(), &window);
    loan.lend(&box);
    EXPECT_EQ(other.superview, &window);
}

}  // namespace
