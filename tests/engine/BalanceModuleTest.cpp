/*
 * Tests the tool that shifts red, green and blue by an amount in the direction of a hue angle,
 * from the hue function up to the committed picture. Settings go in as typed text, slider moves or
 * a moved polar point. Results are read back from the three transfer tables, the control values,
 * the recorded drawing operations and the action description. Tools are built inside the tests, so
 * no setting carries over from one test to the next.
 */
#include "engine/BalanceModule.h"

#include "engine/BackgroundSlider.h"
#include "platform/view/RecordingGraphics.h"
#include "tests/engine/ToolRuns.h"

#include <gtest/gtest.h>

using Op = RecordingGraphics::Operation;

namespace {

// Whether the table adds the offset to every entry, clamped to 0 … 255.
testing::AssertionResult shifts(const std::array<uint8_t, 256>& table, int offset) {
    // Stops at the first wrong entry, so a failure names one index with both values. With offset
    // 178, entry 76 must be 254 and the entries from 77 on must be 255.
    for (int i = 0; i < 256; ++i) {
        const int want = std::clamp(i + offset, 0, 255);
        if (table[i] != want)
            return testing::AssertionFailure() << "[" << i << "] is " << int(table[i]) << ", not " << want;
    }
    return testing::AssertionSuccess();
}

}  // namespace

// The pulse is even and repeats after 360 degrees: 300 folds to -60 and gives 1, 480 folds to 120
// and gives 0. On the slope, 75 gives (120 - 75) / 60 = 0.75.
TEST(BalanceModule, HuePulseFoldsTheAngleAndFallsFrom60To120Degrees) {
    struct Case { double degrees, want; };
    const Case cases[] = {
        {-120, 0}, {120, 0},  {240, 0},   {480, 0},   {0, 1},    {60, 1},    {300, 1},
        {360, 1},  {-300, 1}, {-720, 1},  {90, 0.5},  {270, 0.5}, {-90, 0.5}, {75, 0.75},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(huePulse(c.degrees), c.want) << c.degrees;
    // Huge angles (a typed "1e300") are folded at once, not 360 at a time.
    EXPECT_GE(huePulse(1e300), 0);
    // Subtracting 360 from a double this large leaves it unchanged, so a loop would never end. The
    // comparison also fails for NaN.
    EXPECT_GE(huePulse(-1e300), 0);
}

// Offsets are rounded once, at the end: at angle 0, amount 100 expects 178 for red, not ten times
// the 18 expected for amount 10. Channels pushed up are countered by the others going down, as in
// 3, 3, -23 at 60 degrees.
TEST(BalanceModule, OffsetsPerChannel) {
    struct Case {
        const char *amount, *angle;
        int red, green, blue;
    };
    const Case cases[] = {
        {"0", "0", 0, 0, 0},         {"0", "123", 0, 0, 0},       {"10", "0", 18, -8, -8},
        {"10", "60", 3, 3, -23},     {"10", "90", -6, 7, -19},    {"10", "180", -18, 8, 8},
        {"10", "-90", 6, -7, 19},    {"25", "240", -7, -7, 57},   {"100", "0", 178, -77, -77},
        {"10", "360", 18, -8, -8},   {"10", "-270", -6, 7, -19},  // angles fold
        {"-10", "0", -18, 8, 8},     {"abc", "90", 0, 0, 0},      // not a number: 0
        {"1e999", "0", 0, 0, 0},  // 0 × infinity in the pushes: moves nothing, never undefined
    };
    for (const Case& c : cases) {
        BalanceModule tool;
        tool.typeIntoField("Amount", c.amount);
        tool.typeIntoField("Angle", c.angle);
        EXPECT_TRUE(shifts(tool.redTransfer(), c.red)) << c.amount << " at " << c.angle << " red";
        EXPECT_TRUE(shifts(tool.greenTransfer(), c.green)) << c.amount << " at " << c.angle << " green";
        EXPECT_TRUE(shifts(tool.blueTransfer(), c.blue)) << c.amount << " at " << c.angle << " blue";
    }
}

TEST(BalanceModule, FieldsSlidersAndPolarPointFollowEachOther) {
    BalanceModule tool;
    BackgroundSlider& point = *tool.pointSlider();
    EXPECT_EQ(point.range(), Rect(-25, -25, 50, 50));

    struct PointCase { double x, y; const char *amount, *angle; };
    const PointCase points[] = {
        {0, 10, "10.0", "90.0"}, {-10, 0, "10.0", "180.0"}, {3, -4, "5.0", "-53.1"}, {0, 0, "0.0", "0.0"},
    };
    for (const PointCase& c : points) {
        // The point is read as polar coordinates: (3, -4) has distance 5 and direction atan2(-4,
        // 3) = -53.13 degrees. The origin has no direction, and its angle is expected to be 0.
        point.setXValue(c.x, c.y);
        point.sendAction();
        EXPECT_EQ(fieldText(tool, 0), c.amount);
        EXPECT_EQ(fieldText(tool, 1), c.angle);
    }
    point.setXValue(3, -4);
    point.sendAction();
    // The sliders get the unrounded polar values, while the fields hold one decimal.
    EXPECT_DOUBLE_EQ(sliderValue(tool, 0), 5);
    EXPECT_NEAR(sliderValue(tool, 1), -53.130102, 1e-6);

    // Typing moves that row's slider and sets the point from both fields.
    tool.typeIntoField("Amount", "20");
    tool.typeIntoField("Angle", "90");
    EXPECT_EQ(sliderValue(tool, 0), 20);
    EXPECT_EQ(sliderValue(tool, 1), 90);
    // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance.
    EXPECT_NEAR(point.xValue(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(point.yValue(), 20);

    // A slider writes "%.1f" into its field, then the point follows.
    slide(tool, 1, 180.04);
    EXPECT_EQ(fieldText(tool, 1), "180.0");
    // The point is set from the rounded field text. Taken from 180.04 degrees, x would be about
    // -19.999995 and fail this comparison.
    EXPECT_DOUBLE_EQ(point.xValue(), -20);
    EXPECT_TRUE(shifts(tool.redTransfer(), -36));  // amount 20 towards cyan

    tool.resetInspector();
    EXPECT_EQ(fieldText(tool, 0), "0.0");
    EXPECT_EQ(fieldText(tool, 1), "0.0");
    EXPECT_EQ(sliderValue(tool, 1), 0);
    EXPECT_EQ(point.xValue(), 0);
    EXPECT_TRUE(shifts(tool.blueTransfer(), 0));
}

TEST(BalanceModule, DrawsTheHueRingCentredOnTheOriginWithOrWithoutAPicture) {
    BalanceModule tool;
    BackgroundSlider& point = *tool.pointSlider();
    RecordingGraphics g;
    point.drawInContext(g, Rect(Point{}, point.frame().size));
    const auto& ops = g.operations();
    // Must stop the test here on failure, since the entries are indexed below.
    ASSERT_EQ(ops.size(), 3u);  // fill, ring, knob
    ASSERT_EQ(ops[1].kind, Op::Composite);
    // The origin of the slider's values, carried to device coordinates by the transform that was
    // active when the ring was drawn. The composite's point is a corner of the image, so half its
    // size is taken off.
    const Point centre = ops[1].state.transform.apply(Point{0, 0});
    EXPECT_NEAR(ops[1].point.x, centre.x - ops[1].width / 2.0, 1e-3);
    EXPECT_NEAR(ops[1].point.y, centre.y - ops[1].height / 2.0, 1e-3);
}

TEST(BalanceModule, CommitEqualsTheFullPreviewAndAppliesTheThreeTables) {
    BalanceModule tool;
    tool.typeIntoField("Amount", "15");
    tool.typeIntoField("Angle", "200");
    // Copies taken before the commit, so the lambda below maps with the tables of amount 15 and
    // angle 200 whatever the commit does to the controls.
    const auto r = tool.redTransfer(), g = tool.greenTransfer(), b = tool.blueTransfer();
    const auto picture = pictureOf(variedPixels(6 * 4), 6);
    const auto result = expectPreviewsShowTheCommit(tool, picture);
    expectEveryPixelMapped(*result, *picture, [&](Rgb in) { return Rgb{r[in[0]], g[in[1]], b[in[2]]}; });
}

// The description carries the negated push as a fraction. For amount 10 at angle 0, cyan is
// -0.069922, and times 255 that is -17.8, the opposite of the red offset 18 in the tables.
TEST(BalanceModule, ActionDescriptionRecomputesThePushesBeforeRounding) {
    struct Case {
        const char *amount, *angle, *cyan, *magenta, *yellow;
    };
    const Case cases[] = {
        {"0.0", "0.0", "0.000000", "0.000000", "0.000000"},
        {"0", "77", "0.000000", "0.000000", "0.000000"},
        {"10", "0", "-0.069922", "0.030078", "0.030078"},
        {"250", "120", "1.474609", "-1.025391", "1.474609"},  // unclamped
        {"x", "0", "0.000000", "0.000000", "0.000000"},
    };
    for (const Case& c : cases) {
        BalanceModule tool;
        tool.typeIntoField("Amount", c.amount);
        tool.typeIntoField("Angle", c.angle);
        EXPECT_TRUE(describesAs(tool, std::string("{\n") +
                            "    ActionTitle = \"Balance\";\n"
                            "    Compositing = Copy;\n"
                            "    Cyan = \"" + c.cyan + "\";\n"
                            "    Intensity = 1;\n"
                            "    Luminosity = 0;\n"
                            "    Magenta = \"" + c.magenta + "\";\n"
                            "    ModuleName = ColorEnlarger;\n"
                            "    UpdateTime = \"\";\n"
                            "    Yellow = \"" + c.yellow + "\";\n"
                            "}\n"))
            << c.amount << " at " << c.angle;
    }
}
