/*
 * Checks the sharpness tool from the command line, first its effect on a picture against a
 * SharpnessModule acting as judge, then the dictionary text that describes its settings.
 */
#include "cli/BlurToolCli.h"
#include "engine/SharpnessModule.h"

TEST_F(BlurToolCli, SharpnessAppliesItsTable) {
    SharpnessModule judge;
    expectTableApplied("sharpness", {{"Strength", "150"}, {"NoiseLevel", "1"}, {"MaxChange", "30"}}, judge);
}

TEST_F(BlurToolCli, SharpnessDescribesTheValuesAsTyped) {
    // Field names match in any case, as tool names do.
    for (const char* strength : {"Strength=-250", "strength=-250", "STRENGTH=-250"}) {
        // NoiseLevel is not set here, so 0.0200 is its default; x is not a number and comes out as
        // 0.0000.
        const std::string text = describe({"--tool", "Sharpness", "--set", strength, "--set", "maxChange=x"});
        EXPECT_NE(text.find("\n    MaxChange = \"0.0000\";\n    ModuleName = Sharp;\n"
                            "    NoiseLevel = \"0.0200\";\n    Strength = \"-2.5000\";\n"),
                  std::string::npos)
            << strength << "\n" << text;
    }
    const std::string text = describe({"--tool", "Sharpness", "--set", "Strength=-250", "--set", "MaxChange=x"});
    // Searching backwards from position 0 can match only at the very start, so ActionTitle has to
    // be the first entry.
    EXPECT_EQ(text.rfind("{\n    ActionTitle = \"Sharp\";\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n    MaxChange = \"0.0000\";\n    ModuleName = Sharp;\n"
                        "    NoiseLevel = \"0.0200\";\n    Strength = \"-2.5000\";\n    UpdateTime = \""),
              std::string::npos)
        << text;
    expectParsedAsADictionary(text);
}
