/*
 * Follows a tool's settings from its fields into a recipe step, out to property-list text and
 * back, and finally onto a picture. Steps are taken from tools made by the registry, and
 * readRecipe turns text into steps or gives an empty optional and a reason. Recipes that were read
 * are committed onto copies of one generated picture, and the bytes are compared with those of the
 * same tools run by hand, or with the untouched original. The tests assert that a read succeeded
 * before they dereference its result.
 */
#include "engine/Recipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ModuleRegistry.h"
#include "engine/ToolRuns.h"

namespace {

// A ramp picture of every sample value, so that any table change shows.
std::shared_ptr<CompactBitmap> ramp() {
    std::vector<Rgb> pixels;
    // Green goes negative past i = 255, and the cast to a byte in pictureOf brings it round: i =
    // 256 gives −1, stored as 255, so the falling ramp starts again.
    for (int i = 0; i < 24 * 16; ++i) pixels.push_back({i % 256, (255 - i) % 256, (7 * i) % 256});
    return pictureOf(pixels, 24);
}

// Takes whole rows as they lie in memory, so two pictures with padded rows are equal only if the
// padding bytes match too.
std::vector<uint8_t> bytesOf(const CompactBitmap& picture) {
    return {picture.bitmapData(), picture.bitmapData() + picture.bytesPerRow() * picture.pixelsHigh()};
}

}  // namespace

TEST(Recipe, AStepHoldsEveryFieldAsItShowsAndTheTextReadsBackEqual) {
    auto levels = ModuleRegistry::makeModule("Levels");
    ASSERT_TRUE(levels->typeIntoField("Mark0", "5"));
    auto sharpness = ModuleRegistry::makeModule("Sharpness");
    ASSERT_TRUE(sharpness->typeIntoField("Strength", "-12.5"));

    Recipe recipe;
    recipe.appendStep(Recipe::stepOf(*levels));
    recipe.appendStep(Recipe::stepOf(*sharpness));
    const Recipe::Step& first = recipe.steps()[0];
    EXPECT_EQ(first.tool, "Levels");
    ASSERT_EQ(first.settings.size(), 5u);
    // A typed field is held exactly as typed, "5" and not "5.0", while the untouched Mark4 is held
    // with the text it shows by default.
    EXPECT_EQ(first.settings[0], (std::pair<std::string, std::string>{"Mark0", "5"}));
    EXPECT_EQ(first.settings[4], (std::pair<std::string, std::string>{"Mark4", "100.0"}));

    std::string error;
    const std::optional<Recipe> read = Recipe::readRecipe(recipe.text(), &error);
    ASSERT_TRUE(read) << error << "\n" << recipe.text();
    EXPECT_EQ(*read, recipe);

    // The last step goes and comes back, as an undo and a redo take it.
    Recipe edited = recipe;
    const std::optional<Recipe::Step> last = edited.takeLastStep();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->tool, "Sharpness");
    EXPECT_EQ(edited.steps().size(), 1u);
    edited.appendStep(*last);
    EXPECT_EQ(edited, recipe);
    EXPECT_FALSE(Recipe().takeLastStep());
}

TEST(Recipe, NamesInAnyCaseAndMissingFieldsReadAsTheToolKnowsThem) {
    std::string error;
    const std::optional<Recipe> read =
        Recipe::readRecipe("( { Tool = noisereduction; Settings = { reduction = 40; }; }, { Tool = Tone; } )", &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->steps().size(), 2u);
    EXPECT_EQ(read->steps()[0].tool, "NoiseReduction");
    EXPECT_EQ(read->steps()[0].settings[0].first, "Reduction");
    // A step without Settings stays empty: reading the text does not fill in the tool's defaults.
    EXPECT_TRUE(read->steps()[1].settings.empty());
}

TEST(Recipe, CommittingItEqualsCommittingEachToolInTurn) {
    const std::shared_ptr<CompactBitmap> picture = ramp();
    std::string error;
    const std::optional<Recipe> recipe = Recipe::readRecipe(
        "( { Tool = Levels; Settings = { Mark0 = 10; Mark2 = 40; }; },"
        "  { Tool = Sharpness; Settings = { Strength = 80; }; },"
        "  { Tool = Balance; Settings = { Amount = 30; Angle = 120; }; } )",
        &error);
    ASSERT_TRUE(recipe) << error;
    std::shared_ptr<CompactBitmap> byRecipe = picture->copy();
    // False means the commit ran to its end; when a stop function ends it early, the result is
    // true.
    EXPECT_FALSE(recipe->commitOnto(byRecipe));

    std::shared_ptr<CompactBitmap> byHand = picture->copy();
    for (const Recipe::Step& step : recipe->steps()) {
        // A new tool for each step, so that fields the step leaves out, such as Mark1, have their
        // default values.
        auto tool = ModuleRegistry::makeModule(step.tool);
        for (const auto& [field, text] : step.settings) ASSERT_TRUE(tool->typeIntoField(field, text));
        // committed works on a copy and returns it, so each tool has to be handed the picture the
        // tool before it returned.
        byHand = committed(*tool, *byHand);
    }
    EXPECT_EQ(bytesOf(*byRecipe), bytesOf(*byHand));
    // Without this check, two commits that both did nothing would pass.
    EXPECT_NE(bytesOf(*byRecipe), bytesOf(*picture));
}

TEST(Recipe, AStopBeforeAStepLeavesThePictureAsTheStepsBeforeMadeIt) {
    std::string error;
    const std::optional<Recipe> recipe = Recipe::readRecipe("( { Tool = Saturation; Settings = { Saturation = 50; }; } )", &error);
    ASSERT_TRUE(recipe) << error;
    const std::shared_ptr<CompactBitmap> picture = ramp();
    std::shared_ptr<CompactBitmap> copy = picture->copy();
    // The stop function answers true the first time it is asked, so not even the only step may
    // run.
    EXPECT_TRUE(recipe->commitOnto(copy, [] { return true; }));
    EXPECT_EQ(bytesOf(*copy), bytesOf(*picture));
}

TEST(Recipe, HostileTextsAreRefusedWithAReasonNamingWhatIsWrong) {
    const std::string deep = std::string(600, '(') + std::string(600, ')');
    // A hundred levels within a value still parse and are refused because a field cannot hold a
    // list; the six hundred above fail on the nesting limit itself.
    const std::string deepInside = "( { Tool = Levels; Settings = { Mark0 = " + std::string(100, '(') +
                                   std::string(100, ')') + "; }; } )";
    // The reason is a fragment to be found in the message, which counts steps from 1. Numbers must
    // be numbers from end to end here: "5 " is refused, although a tool's field takes the leading
    // number of a text such as "12abc".
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"{ Tool = Levels; }", "not a list of steps"},
        {"( Levels )", "step 1: is a text"},
        {"( { Tool = (Levels); } )", "Tool that is a list"},
        {"( { Settings = {}; } )", "names no Tool"},
        {"( { Tool = Levels; Settings = Mark0; } )", "Settings that are a text"},
        {"( { Tool = Levels; Settings = { Mark0 = { a = b; }; }; } )", "Mark0 that is a dictionary"},
        {"( { Tool = Levels; Settings = { Mark0 = <00ff>; }; } )", "Mark0 that is data"},
        {"( { Tool = Levels; Colour = red; } )", "unknown key 'Colour'"},
        {"( { Tool = Levels; }, { Tool = Blur; } )", "step 2: unknown tool 'Blur'"},
        {"( { Tool = Levels; Settings = { Mark9 = 5; }; } )", "no field 'Mark9'"},
        {"( { Tool = Levels; Settings = { Mark0 = 5; mark0 = 6; }; } )", "sets the field Mark0 twice"},
        {"( { Tool = Levels; Settings = { Mark0 = 1e300; }; } )", "Mark0 = '1e300'"},
        {"( { Tool = Levels; Settings = { Mark0 = 1000001; }; } )", "Mark0 = '1000001'"},
        {"( { Tool = Levels; Settings = { Mark0 = 99999999999999999999999999999999999999999999999999999; }; } )",
         "not a number"},
        {"( { Tool = Levels; Settings = { Mark0 = nan; }; } )", "Mark0 = 'nan'"},
        {"( { Tool = Levels; Settings = { Mark0 = \"5 \"; }; } )", "not a number"},
        {"( { Tool = Levels; Settings = { Mark0 = \"\"; }; } )", "not a number"},
        {deep, "nesting deeper"},
        {deepInside, "Mark0 that is a list"},
        {"( { Tool = Levels; ", "not a property list"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Recipe::readRecipe(c.text, &error)) << c.text.substr(0, 80);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 80) << "\n" << error;
    }
}
