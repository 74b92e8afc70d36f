// clarivo-cli with the Levels tool: the marks typed through --set.
#include "cli/CliFixture.h"

#include <cmath>

namespace {

using LevelsCli = CliFixture;

}  // namespace

TEST_F(LevelsCli, ApplyMapsEverySampleThroughTheCurve) {
    writeRamp(24, 11);
    // Evenly spaced marks from 20 % to 80 %: the curve is the line from (51, 0) to (204, 255).
    expectApplied({"--tool", "levels", "--set", "Mark0=20", "--set", "Mark1=35", "--set", "Mark2=50", "--set",
                   "Mark3=65", "--set", "Mark4=80", "--type", "0"},
                  [&](int x, int y, int c) {
                      // Dividing by 0.6 stretches the 153 steps from 51 to 204 over 0 to 255, and
                      // the floor after adding 0.5 rounds to the nearest: a sample of 100 gives
                      // 81.67, so 82. Samples outside the marks end at 0 or 255.
                      const double line = std::floor((at(*source, x, y)[c] - 51) / 0.6 + 0.5);
                      return line < 0 ? 0 : (line > 255 ? 255 : int(line));
                  });
}

TEST_F(LevelsCli, DescribeWritesTheMarksAsTyped) {
    const std::string text = describe({"--tool", "Levels", "--set", "Mark4=150", "--set", "Mark0=x"});
    // Text that is no number reads as 0, and 150 % is kept as 1.5 rather than held to 1. Marks
    // count from 0, coordinates from 1.
    EXPECT_NE(text.find("        Coordinate1 = \"0.000 0.000\";\n"), std::string::npos) << text;
    EXPECT_NE(text.find("        Coordinate5 = \"1.500 1.000\";\n"
                        "        Dimension = 2;        SplineClass = QVCatmullRomSpline;    };\n"),
              std::string::npos)
        << text;

    // Mark5 is one past the last mark and is refused as a bad argument.
    EXPECT_EQ(cli({"describe", "--tool", "Levels", "--set", "Mark5=1"}).status, 2);
}
