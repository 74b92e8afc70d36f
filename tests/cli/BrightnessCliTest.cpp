// clarivo-cli with the Brightness tool: fields typed through --set.
#include "cli/CliFixture.h"

#include <algorithm>

namespace {

using BrightnessCli = CliFixture;

}  // namespace

// Types values into the Brightness tool's fields through --set and checks the effect on samples
// and in the written description.
TEST_F(BrightnessCli, ApplyShiftsEverySample) {
    // 16 × 16 is 256 pixels, so each channel takes every value from 0 to 255. Samples from 204 up
    // reach the clamp at 255. The contrast text "0abc" counts as its leading number, 0.
    writeRamp(16, 16);
    // Brightness 20 adds a fifth of the range, 51; the fields typed as a user would.
    expectApplied({"--tool", "brightness", "--set", "Brightness=20", "--set", "Contrast=0abc", "--type", "0"},
                  [&](int x, int y, int c) { return std::min(at(*source, x, y)[c] + 51, 255); });
}

TEST_F(BrightnessCli, DescribeWritesTheFieldsAsTyped) {
    // Typed numbers are hundredths: 150 is stored as 1.5 and -12.5 as -0.125.
    const std::string text = describe({"--tool", "Brightness", "--set", "Contrast=150", "--set", "Midtone=-12.5"});
    EXPECT_NE(text.find("    Brightness = \"0.000000\";\n    Compositing = Copy;\n"
                        "    Contrast = \"1.500000\";\n    Intensity = 1;\n"
                        "    Midtone = \"-0.125000\";\n    ModuleName = Brightness;\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(cli({"describe", "--tool", "Brightness", "--set", "Amount=1"}).status, 2);
    // UpdateTime appears among the keys only, so its presence and place are checked but not its
    // value.
    expectDescription(text,
                      {"ActionTitle", "Brightness", "Compositing", "Contrast", "Intensity", "Midtone", "ModuleName",
                       "UpdateTime"},
                      {{"ActionTitle", "Brightness"},
                       {"Brightness", "0.000000"},
                       {"Contrast", "1.500000"},
                       {"Midtone", "-0.125000"},
                       {"ModuleName", "Brightness"},
                       {"Intensity", "1"},
                       {"Compositing", "Copy"}});
}
