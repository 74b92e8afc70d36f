/*
 * Checks undo and redo through the running application: the menu entries, the pixels, the edited
 * mark and the memory a history holds. The window tests open a picture with the fixture, commit a
 * tool, then step back and forth with the menu's actions or app.undo() and app.redo(), comparing
 * whole pixel buffers with copies taken on the way. The last test needs no window: it hands a
 * CommitHistory straight to the functions that work out an entry's title, enabled state and tool
 * tip.
 */
#include "ClarivoFixture.h"

#include "app/core/MenuValidation.h"
#include "document/CommitHistory.h"
#include "toolkit/gui/FloatSwitchPanel.h"

#include <QAction>
#include <functional>

namespace {

class UndoTest : public ClarivoTest {
protected:
    // Edit's Undo or Redo of the window's menu bar, whatever step it names.
    static QAction* historyEntry(QWidget* window, const QString& verb) {
        // The '&' that marks a menu's mnemonic is dropped before comparing titles. An entry
        // matches as the bare verb or as the verb and a space, so "Undo" finds "Undo Levels" as
        // well. The window must have a menu bar.
        for (QAction* top : window->findChild<QMenuBar*>()->actions())
            if (top->text().remove('&') == "Edit")
                for (QAction* action : top->menu()->actions())
                    if (action->text() == verb || action->text().startsWith(verb + " ")) return action;
        return nullptr;
    }
    // The tool at the inspector's position commits with a setting that changes the picture.
    void commitTool(int index, const std::string& field, const std::string& text) {
        // The tool is switched first because the text goes to whichever module is active, and
        // Commit then applies that module.
        inspector.toolActions()[index]->trigger();
        ASSERT_TRUE(app.activeModule()->typeIntoField(field, text));
        inspector.commitAction()->trigger();
    }
};

TEST_F(UndoTest, EditNamesTheStepOnEveryWindowAndTheKeysTakeItBackAndAgain) {
    ImageFile* document = open(pictureFile("a.tiff"));
    ASSERT_TRUE(document);
    auto* window = static_cast<DocumentWindow*>(document->window());
    QWidget* panel = inspector.panel();
    QAction* undo = historyEntry(window, "Undo");
    QAction* redo = historyEntry(window, "Redo");
    ASSERT_TRUE(undo && redo);
    // Both menus hold the same QAction, so title and enabled state cannot differ between the
    // window and the panel.
    EXPECT_EQ(historyEntry(panel, "Undo"), undo);
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence("Ctrl+Z")));
    // List comparison respects order, and the first shortcut is the one Qt treats as primary.
    EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    const std::vector<uint8_t> original = pixels(*document);
    // Index 5 is Sharpness and index 1 is Levels. Two different tools are used so that each title
    // shows which step is next.
    commitTool(5, "Strength", "300");
    const std::vector<uint8_t> sharpened = pixels(*document);
    commitTool(1, "Mark4", "70");
    EXPECT_EQ(undo->text(), "Undo Levels");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // Takes back Levels alone: the sharpened pixels return, Levels moves over to Redo and the
    // document still differs from its file by one step.
    undo->trigger();
    EXPECT_EQ(pixels(*document), sharpened);
    EXPECT_EQ(undo->text(), "Undo Sharpness");
    EXPECT_EQ(redo->text(), "Redo Levels");
    EXPECT_TRUE(edited(*document));
    undo->trigger();
    EXPECT_EQ(pixels(*document), original);
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(edited(*document)) << "back to the file";
    // Mark4 belongs to Levels, which has stayed the active tool since the second commit.
    EXPECT_EQ(app.activeModule()->typeIntoField("Mark4", "70"), true) << "the tool keeps working";

    // Both steps can be redone at this point, and the one undone last comes first: Sharpness
    // returns while Levels is still waiting.
    redo->trigger();
    EXPECT_EQ(pixels(*document), sharpened);
    EXPECT_TRUE(edited(*document));
    EXPECT_EQ(redo->text(), "Redo Levels");
}

TEST_F(UndoTest, UndoneToTheFileTheDocumentClosesWithoutAPrompt) {
    ImageFile* document = open(pictureFile("a.tiff"));
    ASSERT_TRUE(document);
    adjustAndCommit();
    app.undo();
    ASSERT_FALSE(edited(*document));
    document->window()->close();
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(app.documentWindows().empty());
}

TEST_F(UndoTest, ClosingAWindowFreesItsHistoryBeforeTheWindowItselfGoes) {
    ImageFile* document = open(pictureFile("a.tiff"));
    ASSERT_TRUE(document);
    adjustAndCommit();
    // The history must hold something first, or the zero at the end would prove nothing.
    ASSERT_GT(document->history().heldBytes(), 0u);
    // Set beforehand because close() on an edited document asks its question before it returns.
    promptAnswer = AlertPanel::Answer::Alternate;
    document->window()->close();
    ASSERT_EQ(prompts.size(), 1u);
    // The window is deleted when the event loop next runs; the document is still there.
    EXPECT_EQ(document->history().heldBytes(), 0u);
}

TEST_F(UndoTest, SaveKeepsTheHistoryAndRevertStartsANewOne) {
    ImageFile* document = open(pictureFile("a.tiff"));
    ASSERT_TRUE(document);
    const std::vector<uint8_t> original = pixels(*document);
    adjustAndCommit();
    app.saveImage();
    ASSERT_FALSE(edited(*document));

    // Undo after a save goes back beyond it: the window differs from the file again.
    app.undo();
    EXPECT_EQ(pixels(*document), original);
    EXPECT_TRUE(edited(*document));
    // Redo arrives at the step that was saved, so the mark clears again: it depends on where the
    // history stands relative to the save, not on whether something was undone or redone.
    app.redo();
    EXPECT_FALSE(edited(*document));

    // Edits the document once more, so that there is a change and a history for the revert to
    // discard.
    adjustAndCommit();
    app.revertImage();
    ImageFile* reverted = app.documentWindows().back()->document();
    ASSERT_NE(reverted, document);
    // The panel's Undo entry speaks for the main window's document, so the reverted one is made
    // main before the entry is read.
    makeMain(static_cast<DocumentWindow*>(reverted->window()));
    EXPECT_FALSE(reverted->history().canUndo());
    EXPECT_FALSE(historyEntry(inspector.panel(), "Undo")->isEnabled());
}

TEST(UndoMenuTest, TheEntriesNameTheStepAndAGreyedUndoSaysWhyTheLastCommitWasNotKept) {
    UndoBudget budget(UndoBudget::mebibyte);
    CommitHistory history(budget);
    // At three bytes a pixel the large bitmap takes 3,000,000 bytes, about 2.86 MiB, which the
    // message gives as 3 MiB; that exceeds the budget of 1 MiB, while the 4 × 4 one fits easily.
    auto small = CompactBitmap::initWithPixelSize(4, 4), large = CompactBitmap::initWithPixelSize(1000, 1000);
    const struct {
        const char* when;
        HistoryMenuItem undo, redo;
    } cases[] = {
        {"without a document", {"Undo", false, ""}, {"Redo", false, ""}},
        {"after a commit", {"Undo Tone", true, ""}, {"Redo", false, ""}},
        {"after undoing it", {"Undo", false, ""}, {"Redo Tone", true, ""}},
        {"after a commit too large",
         {"Undo", false,
          "Cannot undo: undoing a commit of this picture needs 3 MiB, more than the 1 MiB set aside for undo "
          "(CLARIVO_UNDO_MIB)"},
         {"Redo", false, ""}},
    };
    // Step i runs just before case i is checked, and all steps share one history, so their order
    // matters. The oversized commit comes while Tone can still be redone, and its case expects
    // that redo to be gone too.
    const std::function<void()> steps[] = {
        [] {}, [&] { history.willCommit("Tone", *small); }, [&] { history.undo(*small); },
        [&] { history.willCommit("Noise Reduction", *large); }};
    for (size_t i = 0; i < std::size(cases); ++i) {
        steps[i]();
        // A null history stands for having no document.
        const CommitHistory* shown = i == 0 ? nullptr : &history;
        for (auto [item, expected] : {std::pair{validateUndoItem(shown), cases[i].undo},
                                      std::pair{validateRedoItem(shown), cases[i].redo}}) {
            EXPECT_EQ(item.title, expected.title) << cases[i].when;
            EXPECT_EQ(item.enabled, expected.enabled) << cases[i].when << " " << expected.title;
            EXPECT_EQ(item.toolTip, expected.toolTip) << cases[i].when << " " << expected.title;
        }
    }
}

}  // namespace
