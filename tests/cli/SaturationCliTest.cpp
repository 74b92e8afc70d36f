/*
 * Runs the saturation tool through the command line: one percentage moves samples above and below
 * grey alike, and the description gives it as a fraction, -250 as -2.5000.
 */
#include "cli/SaturationToneCli.h"

TEST_F(SaturationToneCli, SaturationAppliesOneFactorToEverySample) {
    expectMoved({"--tool", "saturation", "--set", "Saturation=-35.5"}, [](int, bool) { return -35.5; });
    expectMoved({"--tool", "Saturation", "--set", "Saturation=60"}, [](int, bool) { return 60; });
}

TEST_F(SaturationToneCli, SaturationDescribesTheValueAsTyped) {
    const std::string text = describe({"--tool", "Saturation", "--set", "Saturation=-250"});
    EXPECT_NE(text.find("\n    Saturation = \"-2.5000\";\n    UpdateTime = \""), std::string::npos) << text;
}
