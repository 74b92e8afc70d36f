/*
 * Tests the sharpness tool mostly through its table, which maps an original sample and its blurred
 * value to a new sample. Three typed texts determine the table: the strength, a noise band within
 * which the original is kept, and a limit on how far a sample may move. The cases set all three
 * together, so nothing carries over from an earlier case. The remaining tests cover the defaults,
 * the reset and the description, which is made from the typed values.
 */
#include "engine/SharpnessModule.h"
#include "tests/engine/ToolRuns.h"

#include <gtest/gtest.h>

namespace {

// Texts rather than numbers, so that input such as "abc" or "20%" goes through the tool's own
// reading.
struct Settings {
    const char* strength;
    const char* noiseLevel;
    const char* maxChange;
};

void type(SharpnessModule& tool, const Settings& settings) {
    tool.typeIntoField("Strength", settings.strength);
    tool.typeIntoField("NoiseLevel", settings.noiseLevel);
    tool.typeIntoField("MaxChange", settings.maxChange);
}

TEST(SharpnessModule, DefaultsAreTheIdentity) {
    SharpnessModule tool;
    // Strength 0 gives k = 1, and o·k + b·(1 − k) is then o whatever the blurred value is.
    for (int o = 0; o < 256; ++o)
        for (int b = 0; b < 256; ++b) ASSERT_EQ(tool.transfer(o, b), o) << o << ", " << b;
    const char* texts[] = {"0.0", "2.0", "20.0"};
    const double values[] = {0, 2, 20};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(fieldText(tool, row), texts[row]);
        EXPECT_EQ(sliderValue(tool, row), values[row]);
    }
}

// With k = (1 + strength / 100)², the result is o·k + b·(1 − k), held within o ± M and then within
// 0 to 255. Differences inside the noise band N return o. N and M are percentages of 255: 2 gives
// 5 and 20 gives 51. The order of the limits shows when M is negative: for M = −25 the raw 130
// passes the lower limit of 125, and the upper limit of 75, applied last, decides.
TEST(SharpnessModule, TableEntries) {
    const struct {
        Settings settings;
        int original, blurred, expected;
    } cases[] = {
        // k = 4, N = 5, M = 51
        {{"100", "2", "20"}, 100, 90, 130},  // (102400 − 69120) / 256
        {{"100", "2", "20"}, 100, 97, 100},  // inside the noise band
        {{"100", "2", "20"}, 100, 94, 118},  // just outside it
        {{"100", "2", "20"}, 100, 70, 151},  // 190 limited to o + M
        {{"100", "2", "20"}, 100, 130, 49},  // 10 limited to o − M
        {{"100", "2", "20"}, 250, 230, 255},  // clamped
        {{"100", "2", "20"}, 10, 20, 0},
        // k = 0: to the blurred value, within the limit
        {{"-100", "2", "20"}, 100, 80, 80},
        {{"-100", "2", "20"}, 100, 30, 49},
        {{"-100", "0", "100"}, 0, 255, 255},
        // k = 2.25: floor(256·100·2.25 + 0.5) + floor(256·91·(−1.25) + 0.5) = 57600 − 29120
        {{"50", "0", "100"}, 100, 91, 111},
        {{"50", "0", "100"}, 1, 0, 2},  // 576 / 256 rounded down
        // A negative maximum change: both limits apply, the second wins
        {{"100", "0", "-10"}, 100, 90, 75},
        // A negative noise level empties the band: o = b goes through the formula
        {{"100", "-2", "20"}, 100, 100, 100},
        // Not a number reads as 0; a numeric prefix is read
        {{"abc", "2", "20"}, 100, 70, 100},
        {{"100abc", "2x", "20%"}, 100, 70, 151},
    };
    for (const auto& c : cases) {
        SharpnessModule tool;
        type(tool, c.settings);
        EXPECT_EQ(tool.transfer(c.original, c.blurred), c.expected)
            << c.settings.strength << " " << c.settings.noiseLevel << " " << c.settings.maxChange << ": o "
            << c.original << " b " << c.blurred;
    }
}

// k is a square, so without the lower limit −150 would give (−0.5)² = 0.25, a weaker blur than at
// −100, where k is 0.
TEST(SharpnessModule, StrengthBelowMinus100ActsAsMinus100) {
    SharpnessModule at100, below;
    type(at100, {"-100", "3", "35"});
    for (const char* strength : {"-150", "-1e300"}) {
        type(below, {strength, "3", "35"});
        for (int o = 0; o < 256; ++o)
            for (int b = 0; b < 256; ++b) ASSERT_EQ(below.transfer(o, b), at100.transfer(o, b)) << strength;
    }
}

TEST(SharpnessModule, HugeValuesGiveATable) {
    // Values far outside any slider: no overflow, and the limits still hold.
    SharpnessModule tool;
    type(tool, {"1e300", "0", "1e300"});
    EXPECT_EQ(tool.transfer(100, 90), 255);
    EXPECT_EQ(tool.transfer(100, 110), 0);
    // A noise band this wide covers any difference between two samples, so the original 100 comes
    // back despite the huge strength.
    type(tool, {"1e300", "1e300", "1e300"});
    EXPECT_EQ(tool.transfer(100, 0), 100);
}

TEST(SharpnessModule, Description) {
    const struct {
        // Settings are in typing order, while the three expected texts after them follow the
        // description's order of keys, MaxChange first.
        Settings settings;
        const char* maxChange;
        const char* noiseLevel;
        const char* strength;
    } cases[] = {
        {{"0.0", "2.0", "20.0"}, "0.2000", "0.0200", "0.0000"},
        {{"-150", "abc", "12.345"}, "0.1235", "0.0000", "-1.5000"},  // as typed, not clamped
        {{"250", "-3", "1e3"}, "10.0000", "-0.0300", "2.5000"},
    };
    for (const auto& c : cases) {
        SharpnessModule tool;
        type(tool, c.settings);
        EXPECT_TRUE(describesAs(tool, std::string("{\n"
                              "    ActionTitle = \"Sharp\";\n"
                              "    Compositing = Copy;\n"
                              "    Intensity = 1;\n"
                              "    MaxChange = \"") + c.maxChange + "\";\n"
                              "    ModuleName = Sharp;\n"
                              "    NoiseLevel = \"" + c.noiseLevel + "\";\n"
                              "    Strength = \"" + c.strength + "\";\n"
                              "    UpdateTime = \"\";\n"
                              "}\n"));
    }
}

TEST(SharpnessModule, InterfaceAndFields) {
    SharpnessModule tool;
    EXPECT_EQ(tool.nibName(), "Sharpness");
    EXPECT_EQ(tool.fieldNames(), (std::vector<std::string>{"Strength", "NoiseLevel", "MaxChange"}));
    type(tool, {"100", "5", "50"});
    tool.resetInspector();
    EXPECT_EQ(fieldText(tool, 2), "20.0");
    // Before the reset this entry was 4 · 100 − 3 · 70 = 190, so 100 shows that the table was
    // rebuilt along with the fields.
    EXPECT_EQ(tool.transfer(100, 70), 100);
}

}  // namespace
