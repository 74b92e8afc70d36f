// clarivo-cli with the Balance tool: fields typed through --set.
#include "cli/CliFixture.h"

#include <algorithm>

namespace {

using BalanceCli = CliFixture;

}  // namespace

// The tool is named in capitals here and in small letters in the next test; both must find it.
TEST_F(BalanceCli, ApplyOffsetsEachChannel) {
    writeRamp(16, 16);
    // Amount 10 towards red: red +18, green and blue −8 each (an angle of 360° is 0°).
    const int offsets[3] = {18, -8, -8};
    // Results are held within 0 to 255: a red of 250 would become 268 and stays at 255, a green of
    // 5 would become −3 and stays at 0.
    expectApplied({"--tool", "BALANCE", "--set", "Amount=10", "--set", "Angle=360", "--type", "0"},
                  [&](int x, int y, int c) { return std::clamp(at(*source, x, y)[c] + offsets[c], 0, 255); });
}

TEST_F(BalanceCli, DescribeRecomputesThePushes) {
    // The pushes agree with the offsets above: −0.069922 × 256 is −17.9, and less cyan means more
    // red, hence +18; 0.030078 × 256 is 7.7, hence −8 for green and blue.
    const std::string text = describe({"--tool", "balance", "--set", "Amount=10"});
    // Compares the raw text, which fixes the key order, the indentation and the quotes around
    // fractions but not around whole numbers.
    EXPECT_NE(text.find("    Cyan = \"-0.069922\";\n    Intensity = 1;\n    Luminosity = 0;\n"
                        "    Magenta = \"0.030078\";\n    ModuleName = ColorEnlarger;\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    Yellow = \"0.030078\";\n}\n"), std::string::npos) << text;
    expectDescription(text,
                      {"ActionTitle", "Compositing", "Cyan", "Intensity", "Luminosity", "Magenta", "ModuleName",
                       "UpdateTime", "Yellow"},
                      {{"ActionTitle", "Balance"},
                       {"Cyan", "-0.069922"},
                       {"Magenta", "0.030078"},
                       {"Yellow", "0.030078"},
                       {"Luminosity", "0"},
                       {"ModuleName", "ColorEnlarger"}});
}
