/*
 * Closes document windows under a table of prompt answers and checks whether the prompt appears,
 * whether a save is requested and whether the window goes. The fake window supplies the answer and
 * logs the prompt, while a context of its own logs the save request and decides its outcome. The
 * answer and the permission to cancel are static, so both are set before each close.
 */
#include "DocumentFixture.h"

#include <algorithm>

#include "document/Z7SWindow.h"
#include "platform/foundation/Format.h"

namespace {

using Answer = Z7SWindow::PromptAnswer;

// A Save that records what it was asked to save and happens or not.
class SavingContext : public HeadlessContext {
public:
    bool autosaveImage(ImageFile& document) override {
        // Logged before the outcome is returned, so a save that fails still shows up as requested.
        saved.push_back(&document);
        return saves;
    }
    std::vector<ImageFile*> saved;
    bool saves = true;
};

class ClosePromptTest : public DocumentTest {
protected:
    void TearDown() override {
        // The quitting rows switch this static flag off; left that way it would reach later tests.
        Z7SWindow::setCanCancel(true);
        DocumentTest::TearDown();
    }
    SavingContext requests;  // answers in place of the fixture's context from here on
};

TEST_F(ClosePromptTest, TheAnswerDecidesWhetherTheDocumentIsSavedAndTheWindowCloses) {
    struct Case {
        const char* name;
        bool edited, canCancel;
        Answer answer;
        bool saveHappens;
        bool asked, saved, closed;
    };
    const Case cases[] = {
        {"not edited", false, true, Answer::Other, true, false, false, true},
        {"Cancel", true, true, Answer::Other, true, true, false, false},
        {"Don't Save", true, true, Answer::Alternate, true, true, false, true},
        {"Save", true, true, Answer::Default, true, true, true, true},
        {"Save that did not happen", true, true, Answer::Default, false, true, true, false},
        {"Save while quitting", true, false, Answer::Default, true, true, true, true},
        {"Don't Save while quitting", true, false, Answer::Alternate, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<ImageFile> document = open(30, 20, "/pictures/a b.tiff");
        FakeWindow* window = &windowOf(*document);
        window->setDocumentEdited(c.edited);
        Z7SWindow::setCanCancel(c.canCancel);
        FakeWindow::promptAnswer = c.answer;
        FakeWindow::prompts.clear();
        requests.saved.clear();
        requests.saves = c.saveHappens;

        window->close();
        ASSERT_EQ(FakeWindow::prompts.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            const Z7SWindow::ClosePrompt& prompt = FakeWindow::prompts[0];
            EXPECT_EQ(prompt.title, requests.localizedString("CLOSE1"));
            EXPECT_EQ(prompt.message, formatWithObject(requests.localizedString("CLOSE2"), "/pictures/a b.tiff"));
            EXPECT_EQ(prompt.defaultButton, requests.localizedString("CLOSE3"));
            EXPECT_EQ(prompt.alternateButton, requests.localizedString("CLOSE4"));
            // While quitting the third button has an empty title, which is why no row combines
            // canCancel = false with Answer::Other.
            EXPECT_EQ(prompt.otherButton, c.canCancel ? requests.localizedString("CLOSE5") : "");
        }
        // The document saved is the window's own.
        EXPECT_EQ(requests.saved, c.saved ? std::vector<ImageFile*>{document.get()} : std::vector<ImageFile*>{});
        const auto& windows = FakeWindow::windows();
        // Compared by address alone, since a closed window may be gone already; `window` is
        // dereferenced below just when it is still listed.
        const bool stillOpen =
            std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == window; });
        EXPECT_EQ(stillOpen, !c.closed);
        if (stillOpen) {
            // After Cancel or a failed save the changes are still unsaved, so the mark has to
            // stay.
            EXPECT_TRUE(window->isDocumentEdited());
        }
        // Rows that end with an open window would otherwise leave it in the list for the next row.
        FakeWindow::windows().clear();
    }
}

TEST_F(ClosePromptTest, TheFileNameGoesIntoTheMessageAsTextNeverAsAFormat) {
    std::shared_ptr<ImageFile> document = open(30, 20, "/pictures/100%@ %s %n.tiff");
    auto& window = windowOf(*document);
    // Builds the prompt without closing, so no answer has to be prepared.
    const Z7SWindow::ClosePrompt prompt = window.closePrompt();
    EXPECT_EQ(prompt.message, "Save the changes to /pictures/100%@ %s %n.tiff?");
}

}  // namespace
