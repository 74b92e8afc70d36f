/*
 * Checks that the tone tool picks one of six percentages by channel and by side of the grey level,
 * and describes them in a fixed order.
 */
#include "cli/SaturationToneCli.h"

TEST_F(SaturationToneCli, ToneAppliesTheFactorOfEachChannelAndSide) {
    // Red, Yellow, Green, Cyan, Blue, Magenta
    const double percent[] = {50, -50, 25, -100, 80, 10};
    // Channel and side → row: red above/below is Red/Cyan, green Green/Magenta, blue Blue/Yellow.
    const int row[3][2] = {{3, 0}, {5, 2}, {1, 4}};
    // A blue sample above grey takes row[2][1] = 4, so 80 percent and a factor of 1.8² = 3.24. A
    // red one below takes entry 3, where -100 gives factor 0 and leaves the grey level.
    expectMoved({"--tool", "TONE", "--set", "Red=50", "--set", "Yellow=-50", "--set", "Green=25",
                 "--set", "Cyan=-100", "--set", "Blue=80", "--set", "Magenta=10"},
                [&](int channel, bool above) { return percent[row[channel][above]]; });
}

TEST_F(SaturationToneCli, ToneDescribesItsSixValuesInRowOrder) {
    const std::string text = describe({"--tool", "Tone", "--set", "Cyan=12.5", "--set", "Red=x"});
    EXPECT_NE(text.find("    ModuleName = Tone;\n"
                        "    Red = \"0.0000\";\n"
                        "    Yellow = \"0.0000\";\n"
                        "    Green = \"0.0000\";\n"
                        "    Cyan = \"0.1250\";\n"
                        "    Blue = \"0.0000\";\n"
                        "    Magenta = \"0.0000\";\n"
                        "    UpdateTime = \""),
              std::string::npos)
        << text;
}
