// File › Save Recipe… and Tools › Apply Recipe…: the steps committed on one document, written
// and committed onto another as clarivo-cli does.
#include "app/ClarivoFixture.h"
#include "app/RecipePanels.h"
#include "engine/Recipe.h"
#include "platform/foundation/Log.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Adds scripted recipe panels to the application fixture: a test names the file the panel shall
// answer with, and each request made of the panel is kept for checking.
class RecipeMenu : public ClarivoTest {
protected:
    void TearDown() override {
        // The answerer is static and captures this fixture, so it has to go before the fixture
        // does.
        RecipePanels::setAnswerer({});
        ClarivoTest::TearDown();
    }
    void answerRecipePanel(const std::string& path) {
        // The path is captured by value, because the answerer outlives this call. It stays set for
        // later panels as well: one answer serves both a save and the apply that follows.
        RecipePanels::setAnswerer([this, path](const RecipePanels::Request& request) {
            recipePanels.push_back(request);
            return path;
        });
    }
    // Entries are looked up in the document's own window, so a test with two open documents
    // triggers the menu of the one it means.
    static QWidget* windowOf(const ImageFile& document) { return static_cast<DocumentWindow*>(document.window()); }
    std::vector<RecipePanels::Request> recipePanels;
};

// Reads the bytes as they are; a file that cannot be opened gives empty text.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(RecipeMenu, TheCommittedStepsAreSavedAndApplyToAnotherPictureAsTheCommandLineDoes) {
    ImageFile* first = open(pictureFile("first.tiff"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(entry(windowOf(*first), "File", "Save Recipe…")->isEnabled());
    inspector.setInspectorIndex(1);  // Levels
    ASSERT_TRUE(app.activeModule()->typeIntoField("Mark0", "12"));
    // Each commit adds one step to the recipe, so the two tools used here leave two steps in the
    // order of their commits.
    inspector.commit(nullptr);
    inspector.setInspectorIndex(2);  // Balance
    ASSERT_TRUE(app.activeModule()->typeIntoField("Amount", "25"));
    inspector.commit(nullptr);
    ASSERT_EQ(first->recipe().steps().size(), 2u);

    const std::string recipeFile = folder.file("shoot.recipe");
    answerRecipePanel(recipeFile);
    entry(windowOf(*first), "File", "Save Recipe…")->trigger();
    ASSERT_EQ(recipePanels.size(), 1u);
    // The proposal swaps the picture's extension: first.tiff gives first.recipe.
    EXPECT_EQ(recipePanels[0].proposedName, "first.recipe");
    std::string error;
    const std::optional<Recipe> saved = Recipe::readRecipeFile(recipeFile, &error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(*saved, first->recipe());
    EXPECT_EQ(saved->steps()[0].settings[0], (std::pair<std::string, std::string>{"Mark0", "12"}));

    // Applied to a second picture, step by step as if committed there.
    const std::string secondFile = pictureFile("second.tiff");
    ImageFile* second = open(secondFile);
    ASSERT_TRUE(second);
    EXPECT_FALSE(edited(*second));
    // The panel still answers with the recipe file saved above.
    entry(windowOf(*second), "Tools", "Apply Recipe…")->trigger();
    EXPECT_TRUE(edited(*second));
    EXPECT_EQ(second->recipe(), first->recipe());

    const std::string cliOutput = folder.file("cli.tiff");
    // The program reads second.tiff from disk. Applying the recipe changed only the open document,
    // which has not been saved, so both sides start from the same pixels.
    const std::string command = std::string(CLARIVO_CLI) + " apply --recipe " + recipeFile + " --type 0 " + secondFile +
                                " " + cliOutput;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::shared_ptr<CompactBitmap> byCli = CompactBitmap::initWithContentsOfFile(cliOutput);
    ASSERT_TRUE(byCli);
    const CompactBitmap& inWindow = *second->bitmap();
    // The comparison below takes whole rows with their padding, so it needs equal row lengths
    // first.
    ASSERT_EQ(byCli->bytesPerRow(), inWindow.bytesPerRow());
    EXPECT_EQ(pixels(*second), std::vector<uint8_t>(byCli->bitmapData(), byCli->bitmapData() + byCli->bytesPerRow() * byCli->pixelsHigh()));
    EXPECT_NE(fileText(secondFile), fileText(cliOutput));
}

TEST_F(RecipeMenu, ARecipeNamingAnUnknownToolChangesNothing) {
    ImageFile* document = open(pictureFile("picture.tiff"));
    ASSERT_TRUE(document);
    const std::vector<uint8_t> before = pixels(*document);
    const std::string recipeFile = folder.file("odd.recipe");
    // The first step is valid and would change the picture by itself. It must not be committed
    // when a later one names an unknown tool: a recipe applies whole or not at all. The temporary
    // stream closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(recipeFile) << "( { Tool = Levels; Settings = { Mark0 = 30; }; }, { Tool = Vignette; } )";
    answerRecipePanel(recipeFile);
    // Capturing starts after the picture is open, so the one line expected below comes from
    // applying the recipe.
    LogCapture capture;
    app.applyRecipe();
    EXPECT_EQ(pixels(*document), before);
    EXPECT_FALSE(edited(*document));
    EXPECT_TRUE(document->recipe().empty());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("unknown tool 'Vignette'"), std::string::npos) << capture.lines()[0];
}

TEST_F(RecipeMenu, RevertStartsTheRecipeAfresh) {
    ImageFile* document = open(pictureFile("picture.tiff"));
    ASSERT_TRUE(document);
    adjustAndCommit();
    ASSERT_EQ(document->recipe().steps().size(), 1u);
    // Saving first puts the step's result into the file. The reverted picture already contains it,
    // so its recipe has to begin with no steps.
    app.saveImage();
    app.revertImage();
    QCoreApplication::processEvents();
    // The window is looked up afresh and the document taken from it, so the test does not lean on
    // the pointer it held before the revert.
    DocumentWindow* window = app.documentWindows().back();
    makeMain(window);
    EXPECT_TRUE(window->document()->recipe().empty());
}

TEST_F(RecipeMenu, UndoTakesTheStepOffTheRecipeAndRedoPutsItBack) {
    ImageFile* document = open(pictureFile("first.tiff"));
    ASSERT_TRUE(document);
    inspector.setInspectorIndex(1);  // Levels
    ASSERT_TRUE(app.activeModule()->typeIntoField("Mark0", "12"));
    inspector.commit(nullptr);
    inspector.setInspectorIndex(5);  // Sharpness
    // Committed without typing anything: the tool's settings as they stand still make a step.
    inspector.commit(nullptr);
    const Recipe both = document->recipe();
    ASSERT_EQ(both.steps().size(), 2u);

    ASSERT_TRUE(document->undo());
    ASSERT_EQ(document->recipe().steps().size(), 1u);
    EXPECT_EQ(document->recipe().steps()[0], both.steps()[0]);
    ASSERT_TRUE(document->redo());
    EXPECT_EQ(document->recipe(), both);

    // A recipe applied in the window is undone step by step, each named by its tool.
    ASSERT_TRUE(document->undo());
    // With both steps undone the recipe is empty, so the two steps found after applying come from
    // the file alone.
    ASSERT_TRUE(document->undo());
    const std::string recipeFile = folder.file("two.recipe");
    std::ofstream(recipeFile) << both.text();
    answerRecipePanel(recipeFile);
    entry(windowOf(*document), "Tools", "Apply Recipe…")->trigger();
    EXPECT_EQ(document->recipe(), both);
    // Each applied step has its own undo entry: Sharpness, committed last, is undone first and
    // leaves Levels as the next name.
    EXPECT_EQ(document->history().undoName(), "Sharpness");
    ASSERT_TRUE(document->undo());
    EXPECT_EQ(document->history().undoName(), "Levels");
    EXPECT_EQ(document->recipe().steps().size(), 1u);
}
