/*
 * Checks the tone tool, which scales a sample's distance from the pixel's grey level with one of
 * six factors. Each colour channel has its own 256 × 256 table, and two of the six rows feed it:
 * one for samples above the grey level, the other for those below. The tests type or slide values,
 * then look at the tables, at committed pixels, at previews or at the description. As the controls
 * are held in matrices, the order of the rows ties names, fields and sliders together.
 */
#include "engine/ToneModule.h"

#include "platform/view/Matrix.h"
#include "tests/engine/ToolRuns.h"

#include <gtest/gtest.h>

namespace {

// In the tool's row order: the index into this array is also the row passed to fieldText and
// sliderValue, and the position of a value given to typeAll.
const char* const rows[] = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta"};

// Types the six values, in row order, into the tool's fields.
void typeAll(ToneModule& tool, const std::vector<const char*>& values) {
    // A failed ASSERT leaves only this helper, not the calling test, and it compiles only because
    // the helper returns void.
    for (size_t row = 0; row < values.size(); ++row) ASSERT_TRUE(tool.typeIntoField(rows[row], values[row]));
}

}  // namespace

// The factor is (1 + s / 100)², as each case's pixel shows. With the six different values, {30,
// 200, 120} has Y = 137. Red is below Y and takes Cyan's 4, giving −291, clamped to 0. Green is
// above and takes Green's 1.5625, giving 235.4, stored as 235. Blue is below and takes Yellow's
// 0.25, giving 132.75, stored as 133.
TEST(ToneModule, EachKindOfColourMovesOnlyItsOwnSamples) {
    struct Case { std::vector<const char*> values; Rgb in, out; };
    //             Red    Yellow  Green  Cyan    Blue    Magenta
    const Case cases[] = {
        {{"0", "0", "0", "0", "0", "0"}, {200, 100, 50}, {200, 100, 50}},
        {{"-100", "-100", "-100", "-100", "-100", "-100"}, {200, 100, 50}, {112, 112, 112}},
        {{"100", "0", "0", "0", "0", "0"}, {200, 100, 50}, {255, 100, 50}},  // only red is above Y
        {{"0", "0", "0", "-100", "0", "0"}, {50, 150, 200}, {137, 150, 200}},
        {{"0", "50", "0", "0", "0", "0"}, {200, 100, 50}, {200, 100, 0}},    // 112 − 139.5 clamped
        {{"0", "0", "0", "0", "0", "-50"}, {200, 100, 50}, {200, 109, 50}},
        {{"0", "0", "0", "0", "-50", "0"}, {50, 150, 200}, {50, 150, 153}},
        {{"0", "0", "100", "0", "0", "0"}, {100, 150, 50}, {100, 255, 50}},
        {{"0", "-300", "0", "0", "0", "0"}, {200, 100, 50}, {200, 100, 112}},  // below −100 acts as −100
        // Six different values: each sample takes the factor of its channel and side.
        {{"50", "-50", "25", "100", "-100", "10"}, {30, 200, 120}, {0, 235, 133}},
        {{"50", "-50", "25", "100", "-100", "10"}, {220, 60, 90}, {255, 50, 103}},
        {{"50", "-50", "25", "100", "-100", "10"}, {10, 20, 250}, {0, 8, 75}},
        {{"50", "-50", "25", "100", "-100", "10"}, {90, 90, 90}, {90, 90, 90}},
        {{"1e999", "x", "0", "0", "0", "0"}, {200, 100, 50}, {255, 100, 50}},
    };
    ToneModule tool;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values[0] << " " << c.values[1] << " " << c.values[2] << " "
                                        << c.values[3] << " " << c.values[4] << " " << c.values[5]);
        // All six are typed again for each case, because the commit in appliedTo resets the
        // controls.
        typeAll(tool, c.values);
        EXPECT_EQ(appliedTo(tool, c.in), c.out);
    }
}

TEST(ToneModule, EachValueChangesOneTableOnOneSideOfTheGreyLevel) {
    struct Case { const char* row; char table; bool above; };
    const Case cases[] = {
        {"Red", 'R', true}, {"Cyan", 'R', false}, {"Green", 'G', true},
        {"Magenta", 'G', false}, {"Blue", 'B', true}, {"Yellow", 'B', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ToneModule tool;
        tool.typeIntoField(c.row, "40");
        const std::pair<char, const std::vector<uint8_t>*> tables[] = {
            {'R', &tool.transferR()}, {'G', &tool.transferG()}, {'B', &tool.transferB()}};
        for (const auto& [name, table] : tables) {
            int changed = 0;
            for (int y = 0; y < 256; ++y)
                for (int v = 0; v < 256; ++v) {
                    // v = y is counted with the lower side, but its distance from the grey level
                    // is 0, so no factor can move it.
                    const bool moves = name == c.table && (c.above ? v > y : v <= y);
                    const uint8_t entry = (*table)[y * 256 + v];
                    if (moves) {
                        // Counted rather than asserted entry by entry, since some entries on the
                        // moving side keep their value: 255 pushed further up is clamped back to
                        // 255.
                        changed += entry != v;
                    } else {
                        ASSERT_EQ(int(entry), v) << name << " Y=" << y << " v=" << v;
                    }
                }
            // The named table must have changed somewhere; for the other two the count stays 0.
            EXPECT_EQ(changed > 0, name == c.table);
        }
    }
}

TEST(ToneModule, GreyIsNeverChangedAndResetGivesTheIdentity) {
    HeadlessContext context;
    ToneModule tool;
    EXPECT_TRUE(tableFollows(tool.transferG(), [](int, int v) { return v; }));
    typeAll(tool, {"-250", "400", "-60", "1e999", "33", "-100"});
    for (int v = 0; v < 256; ++v) {
        // v · 257 is v · 256 + v, the entry for a sample equal to its grey level.
        ASSERT_EQ(int(tool.transferR()[v * 257]), v);
        ASSERT_EQ(int(tool.transferG()[v * 257]), v);
        ASSERT_EQ(int(tool.transferB()[v * 257]), v);
    }
    const int redraws = context.redrawCount();
    tool.resetInspector();
    // One redraw for the whole reset, although six fields and six sliders go back to zero.
    EXPECT_EQ(context.redrawCount(), redraws + 1);
    for (int row = 0; row < ToneModule::RowCount; ++row) {
        EXPECT_EQ(fieldText(tool, row), "0.0");
        EXPECT_EQ(sliderValue(tool, row), 0);
    }
    for (const auto* table : {&tool.transferR(), &tool.transferG(), &tool.transferB()})
        EXPECT_TRUE(tableFollows(*table, [](int, int v) { return v; }));
}

TEST(ToneModule, TypingMovesThatRowsSliderAndSlidingWritesThatRowsField) {
    HeadlessContext context;
    ToneModule tool;
    EXPECT_EQ(tool.fieldNames(), std::vector<std::string>(std::begin(rows), std::end(rows)));
    // An unknown name is refused without a redraw: the count is still 1 after the next, successful
    // typing.
    EXPECT_FALSE(tool.typeIntoField("Saturation", "10"));

    EXPECT_TRUE(tool.typeIntoField("Green", "33.35x"));
    EXPECT_EQ(tool.fieldMatrix()->selectedRow(), 2);
    for (int row = 0; row < ToneModule::RowCount; ++row)
        EXPECT_EQ(sliderValue(tool, row), row == 2 ? 33.35 : 0) << rows[row];
    EXPECT_EQ(fieldText(tool, 2), "33.35x");
    EXPECT_EQ(context.redrawCount(), 1);

    struct Case { int row; double slider; const char* text; };
    const Case cases[] = {{4, -12.36, "-12.4"}, {0, 99.95, "100.0"}, {5, -0.04, "-0.0"}, {2, 7, "7.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The row is selected first, because the value set on the matrix goes to its selected
        // cell.
        tool.sliderMatrix()->selectCellAtRow(c.row, 0);
        tool.sliderMatrix()->setDoubleValue(c.slider);
        tool.sliderMatrix()->sendAction();
        EXPECT_EQ(fieldText(tool, c.row), c.text);
    }
    EXPECT_EQ(fieldText(tool, 1), "0.0");
    EXPECT_EQ(fieldText(tool, 3), "0.0");
    // One typing and four slides.
    EXPECT_EQ(context.redrawCount(), 5);

    // The tables come from the fields' texts, not from the sliders.
    ToneModule typed;
    // These are the texts the fields hold now, with "7.0" in place of the earlier "33.35x". The
    // slider values differ from them: Blue's slider was set to −12.36, but its field says −12.4.
    typeAll(typed, {"100.0", "0", "7.0", "0", "-12.4", "-0.0"});
    EXPECT_EQ(tool.transferR(), typed.transferR());
    EXPECT_EQ(tool.transferG(), typed.transferG());
    EXPECT_EQ(tool.transferB(), typed.transferB());
}

TEST(ToneModule, PreviewAtOneToOneShowsWhatCommitWrites) {
    ToneModule tool;
    // Five pixels a row: rows padded from 15 to 16 bytes.
    auto picture = pictureOf(variedPixels(5 * 7), 5);
    // Six different values, so that a preview that mixed up two rows or channels would be likely
    // to differ from the commit.
    typeAll(tool, {"50", "-50", "25", "100", "-100", "10"});
    expectPreviewsShowTheCommit(tool, picture);
}

// Each number is the typed one divided by 100, without the limit the tables put on it: −250 is
// written as −2.5000, and text that is not a number as 0.0000.
TEST(ToneModule, DescribesTheSixFieldsAsTypedInRowOrder) {
    struct Case { std::vector<const char*> typed; std::vector<const char*> written; };
    const Case cases[] = {
        {{"0.0", "0.0", "0.0", "0.0", "0.0", "0.0"},
         {"0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000"}},
        {{"-250", "abc", "12.5", "100", "-0.5", "3e2"},
         {"-2.5000", "0.0000", "0.1250", "1.0000", "-0.0050", "3.0000"}},
    };
    ToneModule tool;
    for (const Case& c : cases) {
        typeAll(tool, c.typed);
        std::string expected = "{\n"
                               "    ActionTitle = \"Tone\";\n"
                               "    Compositing = Copy;\n"
                               "    Intensity = 1;\n"
                               "    ModuleName = Tone;\n";
        // The six keys stand between ModuleName and UpdateTime in row order, not in alphabetical
        // order, and the comparison is of the whole text, so their order matters.
        for (int row = 0; row < 6; ++row)
            expected += std::string("    ") + rows[row] + " = \"" + c.written[row] + "\";\n";
        expected += "    UpdateTime = \"\";\n}\n";
        // describesAs takes the text of the time stamp out before comparing, which is why
        // UpdateTime is empty above, and checks separately that it reads as a date.
        EXPECT_TRUE(describesAs(tool, expected));
    }
}
