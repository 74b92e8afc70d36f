/*
 * Tests the tool that builds one transfer table from brightness, contrast and midtone and applies
 * it to all three channels. The settings arrive as typed text, slider moves or a two-dimensional
 * point whose x is contrast and y is brightness, and these controls must stay in step. A picture
 * given to the tool adds eleven hint points, computed from its histogram and drawn behind the
 * point's handle. The last tests check that previews, commit and action description agree with the
 * typed settings.
 */
#include "engine/BrightnessModule.h"

#include "engine/BackgroundSlider.h"
#include "platform/view/RecordingGraphics.h"
#include "tests/engine/ToolRuns.h"

#include <gtest/gtest.h>

#include <cmath>

using Op = RecordingGraphics::Operation;

// The expected values follow simple formulas. Brightness 20 adds 20 % of 255, which is 51, so
// entry 100 becomes 151 and entry 230 is clamped to 255. Positive contrast c scales distances from
// the middle, 127.5, by 100 / (100 - c): at 25, entry 64 becomes 127.5 - 63.5 * 4 / 3 = 42.8, so
// 43. Midtone 100 matches x + x(1 - x) with x = i / 255: entry 64 gives 0.251 + 0.188 = 0.439,
// which is 112.
TEST(BrightnessModule, TransferTableEntries) {
    struct Case {
        const char *brightness, *contrast, *midtone;
        int index, want;
    };
    const Case cases[] = {
        {"20", "0", "0", 0, 51},     {"20", "0", "0", 100, 151}, {"20", "0", "0", 204, 255},
        {"20", "0", "0", 230, 255},  {"-20", "0", "0", 100, 49}, {"-20", "0", "0", 40, 0},
        {"0", "25", "0", 0, 0},      {"0", "25", "0", 64, 43},   {"0", "25", "0", 128, 128},
        {"0", "25", "0", 160, 171},  {"0", "25", "0", 200, 224}, {"0", "25", "0", 255, 255},
        {"0", "-50", "0", 0, 64},    {"0", "-50", "0", 128, 128}, {"0", "-50", "0", 255, 191},
        {"0", "0", "100", 64, 112},  {"0", "0", "100", 127, 191}, {"0", "0", "100", 192, 239},
        {"0", "0", "-100", 64, 16},  {"0", "0", "-100", 127, 63}, {"0", "0", "-100", 192, 145},
        {"0", "95", "0", 120, 0},    // k = 20: only 120 … 135 are not clipped
        {"0", "95", "0", 135, 255},
        {"0", "90", "0", 120, 52},   // k = 10
        {"12abc", "0", "0", 0, 31},  // the number the text begins with
        {"1e999", "0", "1e999", 128, 255},  // infinite fields clamp, never undefined
    };
    for (const Case& c : cases) {
        BrightnessModule tool;
        tool.typeIntoField("Brightness", c.brightness);
        tool.typeIntoField("Contrast", c.contrast);
        tool.typeIntoField("Midtone", c.midtone);
        EXPECT_EQ(tool.transfer()[c.index], c.want)
            << c.brightness << " " << c.contrast << " " << c.midtone << " [" << c.index << "]";
    }
}

TEST(BrightnessModule, WholeTablesAtTheEnds) {
    BrightnessModule tool;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(tool.transfer()[i], i) << "defaults: identity";
    // Negative contrast scales by 1 + c / 100, so -100 flattens the table onto the middle, 127.5,
    // rounded to 128. Without the limit, -250 would give a negative slope and reverse the table.
    for (const char* text : {"-100", "-250"}) {  // below -100 is used as -100
        tool.typeIntoField("Contrast", text);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(tool.transfer()[i], 128) << text << " [" << i << "]";
    }
    tool.typeIntoField("Contrast", "abc");  // not a number: 0
    for (int i = 0; i < 256; ++i) ASSERT_EQ(tool.transfer()[i], i);

    // The slope 100 / (100 - c) would divide by zero at 100 and turn negative at 1000, so both
    // must give the same table as 95.
    tool.typeIntoField("Contrast", "95");
    const auto at95 = tool.transfer();
    for (const char* text : {"100", "1000"}) {  // above 95 is used as 95
        tool.typeIntoField("Contrast", text);
        EXPECT_EQ(tool.transfer(), at95) << text;
    }
}

TEST(BrightnessModule, FieldsSlidersAndPointFollowEachOther) {
    BrightnessModule tool;
    BackgroundSlider& point = *tool.pointSlider();
    EXPECT_EQ(point.range(), Rect(-50, -50, 100, 100));

    // Typing moves that row's slider and the point (x contrast, y brightness).
    tool.typeIntoField("Contrast", "25");
    tool.typeIntoField("Brightness", "-7.25x");
    EXPECT_EQ(sliderValue(tool, 1), 25);
    EXPECT_EQ(sliderValue(tool, 0), -7.25);
    EXPECT_EQ(fieldText(tool, 1), "25");  // the field keeps the text as typed
    EXPECT_EQ(point.xValue(), 25);
    EXPECT_EQ(point.yValue(), -7.25);

    // A slider writes "%.1f" into its field and moves the point.
    slide(tool, 2, 33.35);
    EXPECT_EQ(fieldText(tool, 2), "33.4");
    // The point takes the rounded field value -12, not the slider's -12.04. Brightness was not
    // touched, so y keeps -7.25.
    slide(tool, 1, -12.04);
    EXPECT_EQ(fieldText(tool, 1), "-12.0");
    EXPECT_EQ(point.xValue(), -12);
    EXPECT_EQ(point.yValue(), -7.25);

    // The point writes both fields and sliders; the table comes from the rounded fields.
    point.setXValue(12.34, -5);
    point.sendAction();
    EXPECT_EQ(fieldText(tool, 1), "12.3");
    EXPECT_EQ(fieldText(tool, 0), "-5.0");
    // Moving the point hands the sliders its exact values, so this slider holds 12.34 while its
    // field reads 12.3.
    EXPECT_EQ(sliderValue(tool, 1), 12.34);
    EXPECT_EQ(sliderValue(tool, 0), -5);
    // A second tool, given the same texts by typing, shows which table the fields stand for.
    // Midtone needs 33.4 because the earlier slider move is still in effect in the first tool.
    BrightnessModule typed;
    typed.typeIntoField("Brightness", "-5.0");
    typed.typeIntoField("Contrast", "12.3");
    typed.typeIntoField("Midtone", "33.4");
    EXPECT_EQ(tool.transfer(), typed.transfer());

    tool.resetInspector();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(fieldText(tool, row), "0.0");
        EXPECT_EQ(sliderValue(tool, row), 0);
    }
    EXPECT_EQ(point.xValue(), 0);
    EXPECT_EQ(point.yValue(), 0);
    // This tool has no field of that name, and the refusal is reported through the return value.
    EXPECT_FALSE(tool.typeIntoField("Amount", "1"));
}

// Each hint point is derived from a low and a high level, as fractions of 255: x = 100 * (1 + low
// - high) and y = 50 * (1 - low - high). Its x is the contrast that stretches the span between
// them over the full scale: for levels 0 and 99 it is 61.18, and 100 / (100 - 61.18) is 255 / 99.
TEST(BrightnessModule, ClippingHintsComeFromThePercentilesAtBothEnds) {
    BrightnessModule tool;
    // Every sample 128: the line collapses to one point.
    tool.setCurrentBitmap(pictureOf(std::vector<Rgb>(12, Rgb{128, 128, 128}), 4));
    // Low and high are both 128 / 255 here, so x is 100 and y is about -0.2 at all eleven
    // percentages.
    for (const Point& p : tool.cutoff()) {
        EXPECT_FLOAT_EQ(p.x, 100);
        EXPECT_FLOAT_EQ(p.y, static_cast<float>(50 * (1 - 256.0 / 255)));
    }

    // Grey levels 0 … 99, three samples each: 300 samples, so the l % point from below is
    // level l (the threshold falls exactly on a level's end) and from above level 99 − l.
    std::vector<Rgb> ramp;
    for (int v = 0; v < 100; ++v) ramp.push_back({v, v, v});
    tool.setCurrentBitmap(pictureOf(ramp, 10));
    for (int l = 0; l <= 10; ++l) {
        // For l = 5 the levels are 5 and 94, giving x = 100 * (1 - 89 / 255) = 65.1. The sum of
        // both levels is always 99, so y stays at 30.6 and the points lie on a horizontal line.
        const double low = l / 255.0, high = (99 - l) / 255.0;
        EXPECT_FLOAT_EQ(tool.cutoff()[l].x, static_cast<float>(100 * (1 + low - high))) << l;
        EXPECT_FLOAT_EQ(tool.cutoff()[l].y, static_cast<float>(50 * (1 - low - high))) << l;
    }
}

TEST(BrightnessModule, DrawsTheHintsBehindTheHandleOnlyWithAPicture) {
    BrightnessModule tool;
    BackgroundSlider& point = *tool.pointSlider();
    // Records into a new context on each call, so the operations of the two drawings do not add
    // up. The list is returned by value because the context ends with the call.
    auto drawn = [&] {
        RecordingGraphics g;
        point.drawInContext(g, Rect(Point{}, point.frame().size));
        return g.operations();
    };
    const auto plain = drawn();
    ASSERT_EQ(plain.size(), 2u);  // the fill and the knob
    EXPECT_EQ(plain[0].kind, Op::FillRect);

    std::vector<Rgb> ramp;
    for (int v = 0; v < 100; ++v) ramp.push_back({v, v, v});
    tool.setCurrentBitmap(pictureOf(ramp, 10));
    const auto ops = drawn();
    // The fill, the wedge, the line, three crosses and the knob. The checks below rely on this
    // order, in which the knob comes last and so lies on top.
    ASSERT_EQ(ops.size(), 7u);
    const Point tip = tool.cutoff()[0];
    EXPECT_EQ(ops[1].kind, Op::Fill);  // the wedge, opening to the left
    EXPECT_EQ(ops[1].path.size(), 4u);
    EXPECT_EQ(ops[1].path[0].point, tip);
    // The edges leave the tip at 45 degrees, 100 units left and 100 up or down, in the slider's
    // own value units.
    EXPECT_EQ(ops[1].path[1].point, (Point{tip.x - 100, tip.y + 100}));
    EXPECT_EQ(ops[1].path[2].point, (Point{tip.x - 100, tip.y - 100}));
    EXPECT_GT(ops[1].state.color.red, 0.5f);  // scroll-bar grey lightened towards white
    EXPECT_EQ(ops[2].kind, Op::Stroke);  // the open line through the eleven points
    EXPECT_EQ(ops[2].state.lineWidth, 0);
    ASSERT_EQ(ops[2].path.size(), 11u);
    for (int l = 0; l <= 10; ++l) EXPECT_EQ(ops[2].path[l].point, tool.cutoff()[l]);
    // Crosses centred on the 0, 5 and 10 % points at their device size, then the knob.
    const Transform& t = ops[3].state.transform;
    // Operations 3, 4 and 5 belong to hint points 0, 5 and 10. The hint points are in slider
    // values, so they go through the transform before being compared with the device position of
    // each cross.
    for (int i = 0; i < 3; ++i) {
        const Op& cross = ops[3 + i];
        ASSERT_EQ(cross.kind, Op::Composite);
        const Point centre = t.apply(tool.cutoff()[i * 5]);
        EXPECT_NEAR(cross.point.x, centre.x - cross.width / 2.0, 1e-3);
        EXPECT_NEAR(cross.point.y, centre.y - cross.height / 2.0, 1e-3);
    }
    EXPECT_EQ(ops[6].kind, Op::Composite);
}

TEST(BrightnessModule, CommitEqualsTheFullPreviewAndAppliesTheTable) {
    BrightnessModule tool;
    tool.typeIntoField("Brightness", "10");
    tool.typeIntoField("Contrast", "30");
    tool.typeIntoField("Midtone", "-20");
    // Copied before the commit, which resets the controls and with them the tool's own table.
    const auto table = tool.transfer();
    const auto picture = pictureOf(variedPixels(7 * 5), 7);
    const auto result = expectPreviewsShowTheCommit(tool, picture);
    expectEveryPixelMapped(*result, *picture, [&](Rgb in) { return Rgb{table[in[0]], table[in[1]], table[in[2]]}; });
    // Commit ends with the controls reset.
    EXPECT_EQ(fieldText(tool, 0), "0.0");
    // Back at the defaults, the table is the identity again.
    EXPECT_EQ(tool.transfer()[77], 77);
}

// Fields are written as fractions of 100 with six decimals, so 12.3456789 becomes 0.123457. The
// limits of the table do not apply: contrast 150 is written as 1.500000 although the table would
// use 95. A typed -0 must come out without its sign.
TEST(BrightnessModule, ActionDescriptionWritesTheFieldsAsTyped) {
    struct Case {
        const char *brightness, *contrast, *midtone, *b, *c, *m;
    };
    const Case cases[] = {
        {"0.0", "0.0", "0.0", "0.000000", "0.000000", "0.000000"},
        {"10", "-20", "0", "0.100000", "-0.200000", "0.000000"},
        {"0", "150", "abc", "0.000000", "1.500000", "0.000000"},  // unclamped; not a number: 0
        {"-0", "12.3456789", "-100", "0.000000", "0.123457", "-1.000000"},
    };
    for (const Case& c : cases) {
        BrightnessModule tool;
        tool.typeIntoField("Brightness", c.brightness);
        tool.typeIntoField("Contrast", c.contrast);
        tool.typeIntoField("Midtone", c.midtone);
        // The leading std::string makes the chain of + a string concatenation, since two plain
        // literals cannot be added.
        EXPECT_TRUE(describesAs(tool, std::string("{\n") +
                            "    ActionTitle = \"Brightness\";\n"
                            "    Brightness = \"" + c.b + "\";\n"
                            "    Compositing = Copy;\n"
                            "    Contrast = \"" + c.c + "\";\n"
                            "    Intensity = 1;\n"
                            "    Midtone = \"" + c.m + "\";\n"
                            "    ModuleName = Brightness;\n"
                            "    UpdateTime = \"\";\n"
                            "}\n"));
    }
}
