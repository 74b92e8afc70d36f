#include "cli/BlurToolCli.h"
#include "engine/SharpnessModule.h"

TEST_F(BlurToolCli, SharpnessAppliesItsTable) {
    SharpnessModule judge;
    expectApplied("sharpness", {{"Strength", "150"}, {"NoiseLevel", "1"}, {"MaxChange", "30"}}, judge);
}

TEST_F(BlurToolCli, SharpnessDescribesTheValuesAsTyped) {
    const Outcome outcome = cli({"describe", "--tool", "Sharpness", "--set", "Strength=-250", "--set", "MaxChange=x"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("{\n    ActionTitle = \"Sharp\";\n", 0), 0u) << outcome.out;
    EXPECT_NE(outcome.out.find("\n    MaxChange = \"0.0000\";\n    ModuleName = Sharp;\n"
                               "    NoiseLevel = \"0.0200\";\n    Strength = \"-2.5000\";\n    UpdateTime = \""),
              std::string::npos)
        << outcome.out;
    expectParsedAsADictionary(outcome.out);
}
