/*
 * Runs Noise Reduction through the shared blur tool fixture, once to apply a table of settings
 * with a module of its own as judge, once to describe the settings typed.
 */
#include "cli/BlurToolCli.h"
#include "engine/NoiseReductionModule.h"

TEST_F(BlurToolCli, NoiseReductionAppliesItsTable) {
    NoiseReductionModule judge;
    expectTableApplied("NOISEREDUCTION", {{"NoiseLevel", "6"}, {"Reduction", "90"}}, judge);
}

TEST_F(BlurToolCli, NoiseReductionDescribesTheValuesAsTyped) {
    const std::string text = describe({"--tool", "NoiseReduction", "--set", "Reduction=150"});
    EXPECT_EQ(text.rfind("{\n    ActionTitle = \"Noise Reduction\";\n", 0), 0u) << text;
    // The untyped NoiseLevel is written as 0, and 150 becomes 1.5 without being limited to 1.
    EXPECT_NE(text.find("\n    ModuleName = NoiseReduction;\n    NoiseLevel = \"0.0000\";\n"
                        "    Reduction = \"1.5000\";\n    UpdateTime = \""),
              std::string::npos)
        << text;
    expectParsedAsADictionary(text);
}
