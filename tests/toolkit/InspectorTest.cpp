#include "toolkit/Inspector.h"

#include "platform/foundation/NotificationCenter.h"
#include "toolkit/InspectorBox.h"
#include "toolkit/InspectorChooser.h"
#include "toolkit/InspectorHost.h"
#include "toolkit/InspectorOwner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// An owner that answers all three messages and writes them into the log; it may swap in
// another box.
class TellingOwner : public InspectorOwner,
                     public InspectorWillEnd,
                     public InspectorWillChangeTo,
                     public InspectorDidChangeTo {
public:
    // The log is held by reference and must outlive the owner.
    TellingOwner(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    void inspectorWillEnd(Inspector*, InspectorBox* box) override { log_.push_back("willEnd " + name_ + " " + title(box)); }
    InspectorBox* inspectorWillChangeTo(Inspector*, InspectorBox* box) override {
        log_.push_back("willChangeTo " + name_ + " " + title(box));
        // With replyAnswers false the given box comes back, so the switch goes ahead with it. With
        // replyAnswers true the reply is returned even when it is null, which lets a test play an
        // owner that gives no answer.
        return replyAnswers ? reply : box;
    }
    void inspectorDidChangeTo(Inspector*, InspectorBox* box) override {
        log_.push_back("didChangeTo " + name_ + " " + title(box));
    }

    bool replyAnswers = false;
    InspectorBox* reply = nullptr;

private:
    // Null is allowed here and logged as "none", so a message without a box still leaves a
    // readable entry.
    static std::string title(InspectorBox* box) { return box ? box->title() : "none"; }
    std::string name_;
    Log& log_;
};

class RecordingHost : public InspectorHost {
public:
    explicit RecordingHost(Log& log) : log_(log) {}
    // Needs a box, unlike title() in TellingOwner, because the title is read without a null check.
    void setInspector(InspectorBox* box) override { log_.push_back("install " + box->title()); }

private:
    Log& log_;
};

// A pop-up's items as an inspector sees them.
class RecordingPopUp : public InspectorChooser {
public:
    struct Item {
        std::string title;
        int tag;
        char key;
    };
    int selectedTag() const override { return selected; }
    // Takes any tag, even one without an item, and reports success. It does not run the action, so
    // a selection made by the inspector cannot come back as a choice by the user; pick() is the
    // call that does both.
    bool selectCellWithTag(int tag) override {
        selected = tag;
        return true;
    }
    void setAction(std::function<void()> a) override { action = std::move(a); }
    bool hasItemWithTitle(const std::string& title) const override {
        for (const Item& item : items) {
            if (item.title == title) return true;
        }
        return false;
    }
    void removeAllItems() override { items.clear(); }
    void addItem(const std::string& title, int tag, char key) override { items.push_back({title, tag, key}); }
    void removeItemWithTitle(const std::string& title) override {
        // Removes every item with that title; a title that is not there leaves the list as it is.
        std::erase_if(items, [&](const Item& item) { return item.title == title; });
    }

    // The user picks the item with the tag.
    void pick(int tag) {
        // The selection must be set before the action runs: the action takes no argument, so the
        // new tag can be learned only through selectedTag(). An action has to be set by then,
        // since calling an empty std::function throws.
        selected = tag;
        action();
    }

    std::vector<Item> items;
    int selected = 0;
    std::function<void()> action;
};

// Five entries, box i titled "box i" owned by "owner i", over a recording host and pop-up;
// every "InspectorChanged" goes into the log too.
class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host and pop-up are connected before the entries are added, so a switch in any test
        // of the fixture already has both.
        inspector.initView(&host, &popup, true);
        for (int i = 0; i < 5; ++i) {
            // The boxes and owners live on the heap, so the raw pointers given to the inspector
            // stay valid while these vectors grow.
            boxes.push_back(std::make_unique<InspectorBox>("box " + std::to_string(i)));
            owners.push_back(std::make_unique<TellingOwner>("owner " + std::to_string(i), log));
            ASSERT_TRUE(inspector.addInspector(boxes.back().get(), owners.back().get()));
        }
        // No sender is named, so a post by another object is seen as well and logged as "changed
        // by another", which would break the expected lists.
        NotificationCenter::defaultCenter().addObserver(this, "InspectorChanged", nullptr,
                                                        [this](const Notification& n) {
                                                            log.push_back(n.object == &inspector ? "changed" : "changed by another");
                                                        });
    }
    // The centre is shared by the whole process. Without the removal, its callback would keep a
    // pointer to a destroyed fixture and later posts would use it.
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }

    // Declared before the host and the owners because they hold references to it; members are
    // destroyed in reverse order, so the log goes after them.
    Log log;
    RecordingHost host{log};
    RecordingPopUp popup;
    Inspector inspector;
    std::vector<std::unique_ptr<InspectorBox>> boxes;
    std::vector<std::unique_ptr<TellingOwner>> owners;
};

// An inspector that never had initView called must still answer these queries, with index -1 and
// null pointers.
TEST_F(InspectorTest, StartsWithNothingActive) {
    Inspector fresh;
    EXPECT_EQ(fresh.activeTag(), -1);
    EXPECT_EQ(fresh.activeOwner(), nullptr);
    EXPECT_EQ(fresh.activeInspector(), nullptr);
    EXPECT_FALSE(fresh.force());
}

TEST_F(InspectorTest, ASwitchEndsTheOldOwnerThenInstallsTellsAndPostsInThatOrder) {
    // Makes owner 2 active so that the next switch has someone to end; the log of this first
    // switch is dropped.
    inspector.setInspectorIndex(2);
    log.clear();
    inspector.setInspectorIndex(4);
    // willChangeTo has to come before the install because its answer names the box to be
    // installed, while didChangeTo and the notification follow once the box is in place.
    EXPECT_EQ(log, (Log{"willEnd owner 2 box 2", "willChangeTo owner 4 box 4", "install box 4",
                        "didChangeTo owner 4 box 4", "changed"}));
    EXPECT_EQ(inspector.activeTag(), 4);
    EXPECT_EQ(inspector.activeOwner(), owners[4].get());
    EXPECT_EQ(inspector.activeInspector(), boxes[4].get());
    EXPECT_EQ(popup.selected, 4);
}

TEST_F(InspectorTest, IndicesOutsideTheListChangeNothingAndPostNothing) {
    inspector.setInspectorIndex(1);
    log.clear();
    // With five entries the valid indices are 0 to 4, so -1 and 5 are the nearest values outside
    // on either side.
    for (int index : {-1, 5, 99}) {
        inspector.setInspectorIndex(index);
        EXPECT_TRUE(log.empty()) << index;
        EXPECT_EQ(inspector.activeTag(), 1) << index;
        EXPECT_EQ(inspector.activeInspector(), boxes[1].get()) << index;
        EXPECT_EQ(popup.selected, 1) << index;
    }
    InspectorBox stranger("stranger");
    TellingOwner unknown("unknown", log);
    // A box or owner that was never registered has no index to switch to, so it is ignored like an
    // index out of range.
    inspector.setInspectorBox(&stranger);
    inspector.setInspectorOwner(&unknown);
    EXPECT_TRUE(log.empty());
}

TEST_F(InspectorTest, SwitchesByOwnerByBoxAndByTheChooser) {
    inspector.setInspectorOwner(owners[3].get());
    EXPECT_EQ(inspector.activeTag(), 3);
    inspector.setInspectorBox(boxes[1].get());
    EXPECT_EQ(inspector.activeTag(), 1);
    // Goes through the action that the inspector gave the pop-up, as a user's choice would.
    popup.pick(2);
    EXPECT_EQ(inspector.activeTag(), 2);
    log.clear();
    popup.pick(2);  // the active entry again: nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(InspectorTest, TheOwnersAnswerDecidesWhatIsInstalled) {
    inspector.setInspectorIndex(0);
    InspectorBox other("other");
    owners[1]->replyAnswers = true;
    owners[1]->reply = &other;
    log.clear();
    inspector.setInspectorIndex(1);
    // Since the clear the log holds "willEnd owner 0 box 0" at 0 and "willChangeTo owner 1 box 1"
    // at 1, so the install is entry 2. The owner was asked about box 1, but its reply is what gets
    // installed and reported.
    EXPECT_EQ(log[2], "install other");
    EXPECT_EQ(log[3], "didChangeTo owner 1 other");
    EXPECT_EQ(inspector.activeInspector(), &other);

    // No answer and the given box already shown: the host is left alone, unless forced.
    owners[1]->reply = nullptr;
    // The single install counted below is the one from the switch above; these two calls add none.
    // Once force is set, the same call installs the box again and the count rises to 2.
    inspector.setAsInspector(&other, owners[1].get());
    inspector.setAsInspector(&other, owners[1].get());
    EXPECT_EQ(std::count(log.begin(), log.end(), "install other"), 1);
    inspector.setForce(true);
    inspector.setAsInspector(&other, owners[1].get());
    EXPECT_EQ(std::count(log.begin(), log.end(), "install other"), 2);
}

TEST_F(InspectorTest, OwnersAreToldOnlyWhatTheyAnswer) {
    // A plain InspectorOwner implements none of the three message interfaces, so selecting it
    // leaves only the host's install and the notification in the log.
    InspectorOwner silent;
    InspectorBox box("silent box");
    ASSERT_TRUE(inspector.addInspector(&box, &silent));
    EXPECT_FALSE(inspector.addInspector(&box, &silent));
    // Box 0 and owner 1 are both known, though not as a pair, and the entry is still refused.
    EXPECT_FALSE(inspector.addInspector(boxes[0].get(), owners[1].get()));
    // The silent entry follows the fixture's 0 to 4, so its index is 5.
    inspector.setInspectorIndex(5);
    EXPECT_EQ(log, (Log{"install silent box", "changed"}));
    log.clear();
    inspector.setInspectorIndex(0);
    inspector.windowWillClose();
    EXPECT_EQ(log.back(), "willEnd owner 0 box 0");
}

TEST_F(InspectorTest, ClosingThePanelEndsTheActiveOwnerOnly) {
    inspector.windowWillClose();  // nothing active yet
    EXPECT_TRUE(log.empty());
    inspector.setInspectorIndex(3);
    log.clear();
    inspector.windowWillClose();
    // Closing sends willEnd alone: nothing is installed and no change is posted.
    EXPECT_EQ(log, (Log{"willEnd owner 3 box 3"}));
}

TEST_F(InspectorTest, RemovingAnEntryTakesItsItemAndKeepsTheActiveIndex) {
    Inspector named;
    RecordingPopUp items;
    named.initView(&host, &items, true);
    // Named entries put items into the pop-up under the given name, which is how the removal below
    // finds the item to take away.
    ASSERT_TRUE(named.addInspector(boxes[0].get(), "box 0", owners[0].get()));
    ASSERT_TRUE(named.addInspector(boxes[1].get(), "box 1", owners[1].get()));
    named.setInspectorIndex(1);
    named.removeInspector(boxes[0].get());
    EXPECT_EQ(named.count(), 1);
    // Asserted, not just expected, because the next line reads the first item.
    ASSERT_EQ(items.items.size(), 1u);
    EXPECT_EQ(items.items[0].title, "box 1");
    EXPECT_EQ(named.activeTag(), 1);
    EXPECT_EQ(named.activeOwner(), nullptr);  // index 1 is past the list now
    named.removeInspector(boxes[0].get());    // no longer registered: nothing
    EXPECT_EQ(named.count(), 1);
}

// Adds entries named "entry 0", "entry 1" and so on and returns the keys in item order. Items left
// from before would show up in the result too, so the callers' comparisons also prove that no
// others remain.
std::vector<char> keysOfNamedEntries(Inspector& inspector, RecordingPopUp& popup, int count) {
    std::vector<std::unique_ptr<InspectorBox>> boxes;
    InspectorOwner owner;
    for (int i = 0; i < count; ++i) {
        boxes.push_back(std::make_unique<InspectorBox>());
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
        // vector; a refused entry is reported and the loop goes on.
        EXPECT_TRUE(inspector.addInspector(boxes.back().get(), "entry " + std::to_string(i), &owner));
    }
    std::vector<char> keys;
    for (const RecordingPopUp::Item& item : popup.items) keys.push_back(item.key);
    return keys;
}

TEST(InspectorNamedEntries, GetTheDigitsThenTheCharacterAfterNine) {
    Inspector inspector;
    RecordingPopUp popup;
    popup.addItem("placeholder", 0, 0);
    inspector.setPopup(&popup);
    // The key is counted up from '1' by the entry's index: index 0 gives '1', index 8 gives '9',
    // and index 9 gives ':', the next character code.
    EXPECT_EQ(keysOfNamedEntries(inspector, popup, 10),
              (std::vector<char>{'1', '2', '3', '4', '5', '6', '7', '8', '9', ':'}));
    for (int tag = 0; tag < 10; ++tag) EXPECT_EQ(popup.items[tag].tag, tag);  // the placeholder is gone
    EXPECT_FALSE(inspector.force());
    InspectorBox box;
    InspectorOwner owner;
    // The box and owner are new, but the name is taken, and that alone is enough for a refusal.
    EXPECT_FALSE(inspector.addInspector(&box, "entry 3", &owner));
    EXPECT_EQ(inspector.count(), 10);
}

TEST(InspectorNamedEntries, TakeTheApplicationsAlternativesOrNoneWithoutShortcuts) {
    Inspector inspector;
    RecordingPopUp popup;
    inspector.setPopup(&popup);
    // The string replaces the digits and entry i takes character i, so two characters serve the
    // first two of the four entries.
    inspector.setAlternatives([] { return std::optional<std::string>("ab"); });
    // The end of the string gives the character 0, beyond it no key either.
    EXPECT_EQ(keysOfNamedEntries(inspector, popup, 4), (std::vector<char>{'a', 'b', 0, 0}));

    Inspector plain;
    RecordingPopUp plainPopup;
    // The false turns the shortcuts off, so the keys are 0 even for the first entries. No host is
    // needed because nothing is switched.
    plain.initView(nullptr, &plainPopup, false);
    EXPECT_EQ(keysOfNamedEntries(plain, plainPopup, 2), (std::vector<char>{0, 0}));
}

}  // namespace
