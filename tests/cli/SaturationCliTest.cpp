#include "cli/SaturationToneCli.h"

TEST_F(SaturationToneCli, SaturationAppliesOneFactorToEverySample) {
    expectApplied({"--tool", "saturation", "--set", "Saturation=-35.5"}, [](int, bool) { return -35.5; });
    expectApplied({"--tool", "Saturation", "--set", "Saturation=60"}, [](int, bool) { return 60; });
}

TEST_F(SaturationToneCli, SaturationDescribesTheValueAsTyped) {
    const Outcome outcome = cli({"describe", "--tool", "Saturation", "--set", "Saturation=-250"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("\n    Saturation = \"-2.5000\";\n    UpdateTime = \""), std::string::npos)
        << outcome.out;
}
