#include "cli/BlurToolCli.h"
#include "engine/NoiseReductionModule.h"

TEST_F(BlurToolCli, NoiseReductionAppliesItsTable) {
    NoiseReductionModule judge;
    expectApplied("NOISEREDUCTION", {{"NoiseLevel", "6"}, {"Reduction", "90"}}, judge);
}

TEST_F(BlurToolCli, NoiseReductionDescribesTheValuesAsTyped) {
    const Outcome outcome = cli({"describe", "--tool", "NoiseReduction", "--set", "Reduction=150"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("{\n    ActionTitle = \"Noise Reduction\";\n", 0), 0u) << outcome.out;
    EXPECT_NE(outcome.out.find("\n    ModuleName = NoiseReduction;\n    NoiseLevel = \"0.0000\";\n"
                               "    Reduction = \"1.5000\";\n    UpdateTime = \""),
              std::string::npos)
        << outcome.out;
    expectParsedAsADictionary(outcome.out);
}
