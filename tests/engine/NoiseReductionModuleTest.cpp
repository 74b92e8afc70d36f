/*
 * Checks how the noise reduction tool mixes a blurred sample into the original one, through
 * transfer(original, blurred) after typing into its fields. The weight of the blurred sample is
 * full for small differences, falls along a ramp and ends at zero, so strong edges keep their
 * original value. The two settings shape that curve: the level places the ramp and the reduction
 * scales the weight. Further tests cover the field texts, names and description.
 */
#include "engine/NoiseReductionModule.h"
#include "tests/engine/ToolRuns.h"

#include <gtest/gtest.h>

namespace {

// Goes through the text fields, so number parsing and the limits on the values are part of what is
// tested.
void type(NoiseReductionModule& tool, const char* noiseLevel, const char* reduction) {
    tool.typeIntoField("NoiseLevel", noiseLevel);
    tool.typeIntoField("Reduction", reduction);
}

// Tries all 65536 pairs; the tool is off when the blurred sample never affects the result.
bool isIdentity(const NoiseReductionModule& tool) {
    for (int o = 0; o < 256; ++o)
        for (int b = 0; b < 256; ++b)
            if (tool.transfer(o, b) != o) return false;
    return true;
}

TEST(NoiseReductionModule, DefaultsAreTheIdentity) {
    NoiseReductionModule tool;
    // The default reduction is 75, but with a noise level of 0 only a difference of 0 gets any
    // weight, and there both samples are equal.
    EXPECT_TRUE(isIdentity(tool));
    EXPECT_EQ(fieldText(tool, 0), "0.0");
    EXPECT_EQ(fieldText(tool, 1), "75.0");
    EXPECT_EQ(sliderValue(tool, 1), 75.0);
}

TEST(NoiseReductionModule, TableEntries) {
    // A level of 10 % of 255 is 25.5, giving H = 26, and the ramp's length is 26 − 19 + 1 = 8. A
    // difference of 20 thus weighs 256 · (1 − 1/8) = 224. Blends round down: 117.5 becomes 117.
    const struct {
        const char* noiseLevel;
        const char* reduction;
        int original, blurred, expected;
    } cases[] = {
        // H = 26, L = 19: full weight up to a difference of 19, 224 at 20, 32 at 26, none from 27
        {"10", "100", 100, 90, 90},
        {"10", "100", 100, 81, 81},
        {"10", "100", 100, 120, 117},  // (224·120 + 32·100) / 256
        {"10", "100", 100, 80, 82},    // the same weight below: (224·80 + 32·100) / 256
        {"10", "100", 100, 126, 103},  // (32·126 + 224·100) / 256
        {"10", "100", 100, 127, 100},
        {"10", "100", 100, 130, 100},
        // W = floor(256 · 0.75 + 0.5) = 192 inside the band
        {"10", "75", 100, 90, 92},     // (192·90 + 64·100) / 256
        {"10", "75", 0, 19, 14},
        // Reduction limited to 0 … 100
        {"10", "150", 100, 90, 90},
        {"10", "-20", 100, 90, 100},
        // Negative noise levels. T = −4.08: H = −4, L = −3, the ramp's length H − L + 1 is 0 and
        // every difference divides to +infinity: no reduction.
        {"-1.6", "100", 100, 90, 100},
        // T = −10.2: H = −10, L = −8, length −1; every ratio is negative: full reduction.
        {"-4", "100", 100, 0, 0},
        {"-4", "100", 100, 255, 255},
        // Not a number reads as 0 (tool off)
        {"abc", "100", 100, 100, 100},
        {"10abc", "100", 100, 90, 90},
    };
    for (const auto& c : cases) {
        NoiseReductionModule tool;
        type(tool, c.noiseLevel, c.reduction);
        EXPECT_EQ(tool.transfer(c.original, c.blurred), c.expected)
            << c.noiseLevel << " " << c.reduction << ": o " << c.original << " b " << c.blurred;
    }
}

TEST(NoiseReductionModule, ClampedAndDegenerateSettingsAreTheIdentity) {
    const struct { const char* noiseLevel; const char* reduction; } settings[] = {
        {"0", "75"}, {"0", "100"}, {"10", "0"}, {"10", "-20"}, {"-1.6", "100"},
        {"-0.23", "100"},  // length 0 with 0 / 0 at difference 0
    };
    // At −0.23 the undefined 0 / 0 arises only where original and blurred are equal, so any weight
    // from 0 to 256 still returns the original.
    for (const auto& s : settings) {
        NoiseReductionModule tool;
        type(tool, s.noiseLevel, s.reduction);
        EXPECT_TRUE(isIdentity(tool)) << s.noiseLevel << " " << s.reduction;
    }
}

TEST(NoiseReductionModule, SymmetricInTheSignOfTheDifference) {
    NoiseReductionModule tool;
    // 12 % of 255 is 30.6, so the ramp ends at 31 and differences up to 40 cover full weight, ramp
    // and the untouched range beyond.
    type(tool, "12", "80");
    for (int o = 0; o < 256; ++o)
        for (int d = 1; d <= 40 && o - d >= 0 && o + d <= 255; ++d) {
            // Both blend with one weight w: o + w·(±d) / 256, rounded down.
            const int below = o - tool.transfer(o, o - d), above = tool.transfer(o, o + d) - o;
            // Rounding down moves both results the same way, so the steps may differ by one: a
            // step of 17.5 from 100 gives 82 below and 117 above, that is 18 and 17.
            ASSERT_LE(std::abs(below - above), 1) << o << " " << d;
        }
}

TEST(NoiseReductionModule, Description) {
    // The description holds percentages as fractions with four decimals. A typed 150 is written as
    // 1.5000, although transfer limits the same value to 100.
    const struct { const char* noiseLevel; const char* reduction; const char* n; const char* r; } cases[] = {
        {"0.0", "75.0", "0.0000", "0.7500"},
        {"abc", "150", "0.0000", "1.5000"},  // as typed, not clamped
        {"-4", "12.345", "-0.0400", "0.1235"},
    };
    for (const auto& c : cases) {
        NoiseReductionModule tool;
        type(tool, c.noiseLevel, c.reduction);
        EXPECT_TRUE(describesAs(tool, std::string("{\n"
                              "    ActionTitle = \"Noise Reduction\";\n"
                              "    Compositing = Copy;\n"
                              "    Intensity = 1;\n"
                              "    ModuleName = NoiseReduction;\n"
                              "    NoiseLevel = \"") + c.n + "\";\n"
                              "    Reduction = \"" + c.r + "\";\n"
                              "    UpdateTime = \"\";\n"
                              "}\n"));
    }
}

TEST(NoiseReductionModule, InterfaceAndFields) {
    NoiseReductionModule tool;
    EXPECT_EQ(tool.nibName(), "NoiseReduction");
    // The order matters, since fieldText and sliderValue address the fields by index.
    EXPECT_EQ(tool.fieldNames(), (std::vector<std::string>{"NoiseLevel", "Reduction"}));
}

}  // namespace
