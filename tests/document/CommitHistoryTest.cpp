/*
 * Exercises the undo history of a picture and the byte budget that several histories share. A
 * history is handed the store just before a commit changes it, and undo and redo later put pixels
 * back into that same store, which full snapshots confirm. Some tests run real tools; others call
 * willCommit alone, because steps, budget and saved state are tracked without looking at whether
 * pixels changed. Stores of whole mebibytes keep the budget sums easy to follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "document/CommitHistory.h"
#include "document/UndoBudget.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"

namespace {

// Every byte of the store, padding included, with the fields a save reads.
struct Snapshot {
    std::vector<uint8_t> bytes;
    int wide, high, compression;
    float factor;
    Rect frame;
    // Memberwise, so a restore with the right bytes but a wrong compression, factor or frame fails
    // too.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const CompactBitmap& store) {
    const uint8_t* data = store.bitmapData();
    // Widened to size_t before the multiplication so the length is not computed in int. For
    // picture() it is 32 * 7 = 224 bytes.
    return {{data, data + size_t(store.bytesPerRow()) * store.pixelsHigh()},
            store.pixelsWide(), store.pixelsHigh(), store.compression(), store.factor(), store.frame()};
}

// 9 × 7 pixels (rows of 27 bytes padded to 32) of noise over a gradient, with an edge, so that
// every tool changes something.
std::shared_ptr<CompactBitmap> picture() {
    auto store = CompactBitmap::initWithPixelSize(9, 7);
    // The fixed seed and the standardised generator give the same pixels at each call, so results
    // are repeatable.
    std::mt19937 random(7);
    // Low samples run from 40 to 40 + 18 + 24 = 82 and high ones from 190 to 232, so nothing wraps
    // in uint8_t. The step at byte 14 falls inside the fifth pixel (bytes 12 to 14), whose samples
    // therefore differ widely.
    for (int y = 0; y < 7; ++y)
        for (int i = 0; i < 27; ++i)
            store->bitmapData()[y * store->bytesPerRow() + i] =
                uint8_t((i < 14 ? 40 : 190) + 3 * y + int(random() % 25));
    return store;
}

// A store of `mib` mebibytes exactly (rows of 1 MiB), for the budget.
std::shared_ptr<CompactBitmap> mebibytes(int mib) {
    // 1048576 / 3 gives 349525 pixels, which take 1048575 bytes; row padding supplies the last
    // byte, and `mib` such rows make the size.
    return CompactBitmap::initWithPixelSize(int(UndoBudget::mebibyte / 3), mib);
}

// A tool with settings that change the picture, and its commits.
struct Tool {
    // Serves twice: to make the module from the registry and as the name of the step in the
    // history.
    std::string name;
    // Field names with the text typed into them, entered in this order.
    std::vector<std::pair<std::string, std::string>> fields;
};
// Tests pick entries by index (0 Brightness, 1 Levels, 3 Saturation, 5 Sharpness), so reordering
// or inserting here changes what they commit and the names they expect.
const Tool tools[] = {
    {"Brightness", {{"Brightness", "20"}, {"Contrast", "30"}, {"Midtone", "-25"}}},
    {"Levels", {{"Mark0", "10"}, {"Mark2", "35"}, {"Mark4", "85"}}},
    {"Balance", {{"Amount", "30"}, {"Angle", "120"}}},
    {"Saturation", {{"Saturation", "60"}}},
    {"Tone", {{"Red", "40"}, {"Cyan", "-30"}, {"Blue", "25"}}},
    {"Sharpness", {{"Strength", "250"}, {"NoiseLevel", "0"}}},
    {"NoiseReduction", {{"NoiseLevel", "30"}, {"Reduction", "90"}}},
};

class CommitHistoryTest : public ::testing::Test {
protected:
    // Commits the tool to the store as the application does: the history first.
    void commit(CommitHistory& history, const std::shared_ptr<CompactBitmap>& store, const Tool& tool) {
        std::unique_ptr<Module> module = ModuleRegistry::makeModule(tool.name);
        // A fatal assertion leaves just this helper; the calling test carries on with a store that
        // was not committed.
        ASSERT_TRUE(module);
        context.setBitmap(store);
        context.setModule(module.get());
        module->inspectorDidChangeTo(nullptr, nullptr);
        for (const auto& [field, text] : tool.fields) ASSERT_TRUE(module->typeIntoField(field, text)) << field;
        // Must come before the module's commit, while the store still holds the picture that undo
        // has to give back.
        history.willCommit(tool.name, *store);
        module->commit(nullptr);
        module->inspectorWillEnd(nullptr, nullptr);
        // The context was given a raw pointer, and the module is destroyed when this helper
        // returns.
        context.setModule(nullptr);
    }

    HeadlessContext context;
    // Far more than the few hundred bytes a step of picture() takes, so tests using this budget
    // lose no step for lack of room.
    UndoBudget budget{64 * UndoBudget::mebibyte};
};

TEST_F(CommitHistoryTest, UndoAndRedoOfEveryToolGiveBackTheStoreToTheByte) {
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);
        CommitHistory history(budget);
        auto store = picture();
        const Snapshot before = snapshot(*store);
        commit(history, store, tool);
        const Snapshot after = snapshot(*store);
        // Without a real change, the comparisons after undo and redo would pass even if neither
        // did anything.
        ASSERT_NE(after.bytes, before.bytes);
        EXPECT_EQ(history.undoName(), tool.name);

        EXPECT_TRUE(history.undo(*store));
        EXPECT_EQ(snapshot(*store), before);
        EXPECT_EQ(history.redoName(), tool.name);
        EXPECT_TRUE(history.redo(*store));
        EXPECT_EQ(snapshot(*store), after);
    }
}

TEST_F(CommitHistoryTest, StepsGoBackInTurnAndANewCommitAfterUndoDropsTheRedoSteps) {
    CommitHistory history(budget);
    auto store = picture();
    const Snapshot original = snapshot(*store);
    // Sharpness goes first and Levels second, so undo has to name and reverse them the other way
    // round.
    commit(history, store, tools[5]);
    const Snapshot sharpened = snapshot(*store);
    commit(history, store, tools[1]);

    EXPECT_EQ(history.undoName(), "Levels");
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.undo(*store));
    EXPECT_EQ(snapshot(*store), sharpened);
    EXPECT_EQ(history.undoName(), "Sharpness");
    EXPECT_EQ(history.redoName(), "Levels");
    EXPECT_TRUE(history.undo(*store));
    EXPECT_EQ(snapshot(*store), original);
    EXPECT_FALSE(history.canUndo());
    // With nothing left, undo reports false and must leave the store alone, which the next line
    // checks.
    EXPECT_FALSE(history.undo(*store));
    EXPECT_EQ(snapshot(*store), original);

    // Brings back Sharpness and leaves Levels waiting as a redo step, so the Brightness commit
    // that follows has something to drop.
    EXPECT_TRUE(history.redo(*store));
    commit(history, store, tools[0]);
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(*store));
    EXPECT_EQ(history.undoName(), "Brightness");
    EXPECT_TRUE(history.undo(*store));
    EXPECT_EQ(snapshot(*store), sharpened);
}

TEST_F(CommitHistoryTest, TheBudgetDropsTheOldestStepOfAnyDocumentFirst) {
    UndoBudget small(3 * UndoBudget::mebibyte);
    CommitHistory first(small), second(small);
    auto a = mebibytes(1), b = mebibytes(1);
    first.willCommit("Levels", *a);
    second.willCommit("Tone", *b);
    // By age across both histories the steps are now Levels, Tone, Sharpness. Together they fill
    // the budget exactly, and reaching the limit drops nothing.
    first.willCommit("Sharpness", *a);
    EXPECT_EQ(small.held(), 3 * UndoBudget::mebibyte);

    // A fourth step drops the first one made: the bottom of the first document's history.
    second.willCommit("Balance", *b);
    EXPECT_EQ(small.held(), 3 * UndoBudget::mebibyte);
    // Sharpness can still be undone, but Levels below it is gone, so this history ends here. Both
    // steps of the second document survive.
    EXPECT_TRUE(first.undo(*a));
    EXPECT_EQ(first.redoName(), "Sharpness");
    EXPECT_FALSE(first.canUndo());
    EXPECT_TRUE(second.undo(*b));
    EXPECT_TRUE(second.undo(*b));
}

TEST_F(CommitHistoryTest, AStepInTheMemoryOfTheOneItDroppedGivesBackItsOwnPicture) {
    auto store = picture();
    // Room for exactly two steps of this picture: 2 * 32 * 7 = 448 bytes.
    UndoBudget two(2 * uint64_t(store->bytesPerRow()) * store->pixelsHigh());
    CommitHistory history(two);
    // states[0] is the untouched picture and states[n] the one after n commits.
    std::vector<Snapshot> states{snapshot(*store)};
    for (const Tool& tool : {tools[0], tools[3], tools[5]}) {
        commit(history, store, tool);
        states.push_back(snapshot(*store));
    }
    EXPECT_TRUE(history.undo(*store));
    EXPECT_EQ(snapshot(*store), states[2]);
    // Two undos lead from states[3] to states[1]. The step back to states[0] made way for the
    // third commit, and its pixels must not turn up in place of a later step's.
    EXPECT_TRUE(history.undo(*store));
    EXPECT_EQ(snapshot(*store), states[1]);
    EXPECT_FALSE(history.canUndo());
}

TEST_F(CommitHistoryTest, WithoutStepsToUndoTheOldestIsTheNextRedoWhichTakesTheLaterOnesAlong) {
    UndoBudget small(3 * UndoBudget::mebibyte);
    CommitHistory first(small), second(small);
    auto a = mebibytes(1), b = mebibytes(1);
    first.willCommit("Levels", *a);
    first.willCommit("Sharpness", *a);
    // Undone steps still count: both move to the redo side and keep their 2 MiB.
    first.undo(*a);
    first.undo(*a);
    second.willCommit("Tone", *b);
    // This would bring the total to 4 MiB of 3. The oldest step is Levels, the next redo of the
    // first document, and Sharpness can be redone only after it, so both go and 2 MiB remain
    // instead of 3.
    second.willCommit("Balance", *b);
    EXPECT_FALSE(first.canRedo());
    EXPECT_EQ(first.heldBytes(), 0u);
    EXPECT_EQ(small.held(), 2 * UndoBudget::mebibyte);
    EXPECT_EQ(second.undoName(), "Balance");
}

TEST_F(CommitHistoryTest, ACommitLargerThanTheBudgetHappensWithoutAStepAndSaysWhy) {
    UndoBudget small(2 * UndoBudget::mebibyte);
    CommitHistory history(small);
    auto fits = mebibytes(1), tooLarge = mebibytes(3);
    history.willCommit("Levels", *fits);
    // Shares the budget with `history`, whose 1 MiB step is the one that could be sacrificed in
    // vain.
    CommitHistory other(small);
    other.willCommit("Tone", *tooLarge);
    EXPECT_FALSE(other.canUndo());
    EXPECT_EQ(other.unavailableReason(),
              "Cannot undo: undoing a commit of this picture needs 3 MiB, more than the 2 MiB set aside for undo "
              "(CLARIVO_UNDO_MIB)");
    EXPECT_TRUE(history.canUndo()) << "nothing is dropped for a step that can never fit";

    // The steps before such a commit no longer lead back from its picture: they go with it.
    history.willCommit("Sharpness", *tooLarge);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(small.held(), 0u);
    history.willCommit("Balance", *fits);
    EXPECT_TRUE(history.canUndo());
    EXPECT_EQ(history.unavailableReason(), "");
}

TEST_F(CommitHistoryTest, WithABudgetOfNothingUndoIsOff) {
    UndoBudget off(0);
    CommitHistory history(off);
    auto store = picture();
    commit(history, store, tools[0]);
    EXPECT_FALSE(history.canUndo());
    // A budget of zero gets its own reason, not the message about a picture that is too large.
    EXPECT_EQ(history.unavailableReason(), "Undo is off: CLARIVO_UNDO_MIB is 0");
}

TEST_F(CommitHistoryTest, TheSavedStateIsReachedByUndoAndRedoUntilANewCommitLeavesItBehind) {
    CommitHistory history(budget);
    auto store = picture();
    EXPECT_TRUE(history.isAtSavedState()) << "as opened";
    // No tool runs in this test, so the store keeps its pixels throughout. The saved state is thus
    // a position in the history, not a comparison of pictures.
    history.willCommit("Levels", *store);
    EXPECT_FALSE(history.isAtSavedState());
    history.undo(*store);
    EXPECT_TRUE(history.isAtSavedState()) << "undone back to the file";
    history.redo(*store);
    EXPECT_FALSE(history.isAtSavedState()) << "redone past it";

    // Saved between two commits.
    history.markSaved();
    history.willCommit("Tone", *store);
    history.undo(*store);
    EXPECT_TRUE(history.isAtSavedState());
    history.undo(*store);
    EXPECT_FALSE(history.isAtSavedState()) << "before the save";
    history.redo(*store);
    EXPECT_TRUE(history.isAtSavedState());

    // Undone past the save, then a new commit: the saved picture is on the dropped branch.
    history.undo(*store);
    // Discards Levels and Tone from the redo side, and with them the saved position that lay
    // between the two. The first undo below returns to the opened picture, which is no longer the
    // saved one; the second has nothing to undo.
    history.willCommit("Balance", *store);
    history.undo(*store);
    EXPECT_FALSE(history.isAtSavedState());
    history.undo(*store);
    EXPECT_FALSE(history.isAtSavedState());
}

TEST_F(CommitHistoryTest, AChangeAttachedToAStepGoesBackAndComesAgainWithIt) {
    struct Counted : UndoableChange {
        explicit Counted(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
        void undo() override { log.push_back("undo " + name); }
        void redo() override { log.push_back("redo " + name); }
        // Held by reference, so the log has to outlive the history that owns the change.
        std::vector<std::string>& log;
        std::string name;
    };
    // Declared before the history and therefore destroyed after it and the changes it holds.
    std::vector<std::string> log;
    CommitHistory history(budget);
    auto store = picture();
    EXPECT_FALSE(history.attachToLastStep(std::make_unique<Counted>(log, "none"))) << "no commit yet";
    history.willCommit("Levels", *store);
    EXPECT_TRUE(history.attachToLastStep(std::make_unique<Counted>(log, "a")));
    EXPECT_TRUE(history.attachToLastStep(std::make_unique<Counted>(log, "b")));
    history.undo(*store);
    history.redo(*store);
    // Changes attached to one step are undone last first and redone in the order of attachment, so
    // a later change may build on an earlier one.
    EXPECT_EQ(log, (std::vector<std::string>{"undo b", "undo a", "redo a", "redo b"}));
    EXPECT_FALSE(history.attachToLastStep(std::make_unique<Counted>(log, "late"))) << "only right after a commit";

    UndoBudget off(0);
    CommitHistory without(off);
    without.willCommit("Levels", *store);
    // With a budget of zero the commit left no step, so there is nothing to attach to.
    EXPECT_FALSE(without.attachToLastStep(std::make_unique<Counted>(log, "unkept")));
}

TEST(UndoBudgetTest, TheEnvironmentsMebibytesAndTheDefaultQuarterOfMemory) {
    const struct {
        const char* text;
        std::optional<uint64_t> bytes;
    } cases[] = {
        {"0", 0}, {"64", 64 * UndoBudget::mebibyte}, {"4096", 4096 * UndoBudget::mebibyte},
        {"", std::nullopt}, {"-1", std::nullopt}, {"12MiB", std::nullopt}, {" 5", std::nullopt},
        {"1.5", std::nullopt}, {"99999999999999999999", std::nullopt}, {"17592186044416", std::nullopt},
    };
    // nullopt marks text that is not a plain whole number or does not fit, whereas "0" is a valid
    // setting. The last row is 2^44, and 2^44 * 2^20 = 2^64 is one more than uint64_t can hold;
    // the twenty nines overflow even before the multiplication.
    for (const auto& c : cases) EXPECT_EQ(UndoBudget::bytesFromMebibytes(c.text), c.bytes) << c.text;

    const uint64_t gib = 1024 * UndoBudget::mebibyte;
    // A quarter of the memory, up to 2 GiB: 4 GiB gives 1 and 8 GiB gives 2, while 64 GiB would
    // give 16 and is held at 2.
    EXPECT_EQ(UndoBudget::defaultBytes(4 * gib), gib);
    EXPECT_EQ(UndoBudget::defaultBytes(8 * gib), 2 * gib);
    EXPECT_EQ(UndoBudget::defaultBytes(64 * gib), 2 * gib);
}

}  // namespace
