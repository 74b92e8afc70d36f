/*
 * Checks the saturation tool by what it does to samples, to its controls and to its description.
 * The typed text is the source of the values: typing moves the slider and rebuilds a 256 × 256
 * table indexed by grey level and sample, and sliding first writes a rounded text and then
 * computes from it. Commit and preview are both run on small pictures and must agree. Tests that
 * count redraws keep a HeadlessContext alive around the tool's actions.
 */
#include "engine/SaturationModule.h"

#include "platform/view/Control.h"
#include "tests/engine/ToolRuns.h"

#include <gtest/gtest.h>

// The expected values follow Y + f·(v − Y), with Y = (R + 2G + B) / 4 rounded down and f = (1 + s
// / 100)². For s = 50 and {200, 100, 50}, Y is 112 and f is 2.25, giving 310, 85 and −27.5, which
// are clamped to 255, 85 and 0. The lower limit on s matters because of the square: −200 would
// otherwise give f = 1 and change nothing.
TEST(SaturationModule, MovesSamplesFromTheirGreyLevelByTheFactor) {
    struct Case { const char* typed; Rgb in, out; };
    const Case cases[] = {
        {"-100", {200, 100, 50}, {112, 112, 112}},
        {"-100", {10, 250, 30}, {135, 135, 135}},   // Y = (10 + 500 + 30) / 4, green counted twice
        {"-200", {200, 100, 50}, {112, 112, 112}},  // below −100 acts as −100
        {"50", {200, 100, 50}, {255, 85, 0}},
        {"-50", {200, 100, 50}, {134, 109, 97}},    // 112 − 15.5 rounds up to 97
        {"-50", {102, 100, 98}, {101, 100, 100}},   // ±0.5: halves round towards +∞
        {"100", {120, 100, 80}, {180, 100, 20}},
        {"25", {0, 0, 255}, {0, 0, 255}},           // clamped back to where it was
        {"0", {200, 100, 50}, {200, 100, 50}},
        {"12abc", {200, 100, 50}, {222, 97, 34}},   // read as 12, f = 1.2544
        {"abc", {200, 100, 50}, {200, 100, 50}},    // not a number: 0
        {"1e999", {200, 100, 50}, {255, 0, 0}},     // an enormous value saturates, nothing worse
    };
    SaturationModule tool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // appliedTo commits, and a commit resets the controls, so the value has to be typed again
        // for each case.
        ASSERT_TRUE(tool.typeIntoField("Saturation", c.typed));
        EXPECT_EQ(appliedTo(tool, c.in), c.out);
    }
}

TEST(SaturationModule, GreyIsNeverChangedAndZeroIsTheIdentity) {
    SaturationModule tool;
    for (const char* typed : {"-250", "-100", "-37.5", "25", "100", "400", "1e999"}) {
        SCOPED_TRACE(typed);
        tool.typeIntoField("Saturation", typed);
        // A grey pixel has Y = v, because (v + 2v + v) / 4 = v, so the entries on the table's
        // diagonal are the ones greys use.
        for (int v = 0; v < 256; ++v) ASSERT_EQ(int(tool.transfer()[v * 256 + v]), v) << "grey " << v;
    }
    tool.typeIntoField("Saturation", "0");
    EXPECT_TRUE(tableFollows(tool.transfer(), [](int, int v) { return v; }));
}

TEST(SaturationModule, ResetAndANewToolGiveTheIdentity) {
    SaturationModule fresh;
    EXPECT_EQ(fresh.saturationField()->stringValue(), "0.0");
    EXPECT_TRUE(tableFollows(fresh.transfer(), [](int, int v) { return v; }));

    HeadlessContext context;
    SaturationModule tool;
    tool.typeIntoField("Saturation", "60");
    // Counted after the typing, so that the difference below is the reset's own single redraw.
    const int redraws = context.redrawCount();
    tool.resetInspector();
    EXPECT_EQ(tool.saturationField()->stringValue(), "0.0");
    EXPECT_EQ(tool.saturationSlider()->doubleValue(), 0);
    EXPECT_TRUE(tableFollows(tool.transfer(), [](int, int v) { return v; }));
    EXPECT_EQ(context.redrawCount(), redraws + 1);
}

TEST(SaturationModule, TypingMovesTheSliderAndRecomputes) {
    HeadlessContext context;
    SaturationModule tool;
    SaturationModule reference;

    EXPECT_TRUE(tool.typeIntoField("Saturation", "37.25"));
    EXPECT_EQ(tool.saturationField()->stringValue(), "37.25");  // the field keeps what was typed
    EXPECT_EQ(tool.saturationSlider()->doubleValue(), 37.25);
    EXPECT_EQ(context.redrawCount(), 1);
    // f = 1.3725² ≈ 1.884, so green becomes 112 − 12 · 1.884 ≈ 89.4, stored as 89.
    EXPECT_EQ(appliedTo(tool, {200, 100, 50}), (Rgb{255, 89, 0}));

    tool.typeIntoField("Saturation", "-12.5xyz");
    EXPECT_EQ(tool.saturationSlider()->doubleValue(), -12.5);
    tool.typeIntoField("Saturation", "xyz");
    EXPECT_EQ(tool.saturationSlider()->doubleValue(), 0);

    EXPECT_FALSE(tool.typeIntoField("Contrast", "10"));
    EXPECT_EQ(tool.fieldNames(), std::vector<std::string>{"Saturation"});
    // Each tool listens to its own field only.
    EXPECT_EQ(reference.saturationSlider()->doubleValue(), 0);
}

TEST(SaturationModule, SlidingWritesTheValueWithOneDecimalAndComputesFromThatText) {
    HeadlessContext context;
    SaturationModule tool, typed, exact;
    struct Case { double slider; const char* text; };
    const Case cases[] = {{12.345, "12.3"}, {-99.96, "-100.0"}, {-0.04, "-0.0"}, {250, "250.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tool.saturationSlider()->setDoubleValue(c.slider);
        // Setting the slider's value is not enough; the action is what makes the tool write the
        // field and recompute.
        tool.saturationSlider()->sendAction();
        EXPECT_EQ(tool.saturationField()->stringValue(), c.text);
        typed.typeIntoField("Saturation", c.text);
        EXPECT_EQ(tool.transfer(), typed.transfer());
    }
    exact.typeIntoField("Saturation", "12.345");
    typed.typeIntoField("Saturation", "12.3");
    EXPECT_NE(exact.transfer(), typed.transfer());  // so the rounding above was seen
    // The three tools share one context: four slides, four typings in the loop and the two typings
    // after it.
    EXPECT_EQ(context.redrawCount(), 4 + 4 + 1 + 1);
}

TEST(SaturationModule, PreviewAtOneToOneShowsWhatCommitWrites) {
    SaturationModule tool;
    // Five pixels a row: rows padded from 15 to 16 bytes.
    auto picture = pictureOf(variedPixels(5 * 7), 5);
    tool.typeIntoField("Saturation", "45");
    // The settings must be typed before this call. It draws the previews first and commits last,
    // because the commit resets the controls.
    expectPreviewsShowTheCommit(tool, picture);
}

// The description holds the typed number divided by 100, with four decimals: 12.34567 becomes
// 0.1235. The limit of −100 used for the table does not apply here, so −250 is written as −2.5000.
TEST(SaturationModule, DescribesTheFieldAsTyped) {
    struct Case { const char* typed; const char* written; };
    const Case cases[] = {
        {"0.0", "0.0000"}, {"-250", "-2.5000"}, {"12.34567", "0.1235"},
        {"abc", "0.0000"}, {"-0", "0.0000"}, {"1000", "10.0000"},
    };
    SaturationModule tool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        tool.typeIntoField("Saturation", c.typed);
        EXPECT_TRUE(describesAs(tool, std::string("{\n"
                              "    ActionTitle = \"Saturation\";\n"
                              "    Compositing = Copy;\n"
                              "    Intensity = 1;\n"
                              "    ModuleName = Saturation;\n"
                              "    Saturation = \"") + c.written + "\";\n"
                              "    UpdateTime = \"\";\n"
                              "}\n"));
    }
}
