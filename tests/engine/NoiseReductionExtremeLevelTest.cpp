// A noise level far outside any slider still follows the ramp's arithmetic: for a large
// positive level every difference lies below L (full reduction), and from about −3 % down the
// ramp's length H − L + 1 is negative while i − L is positive, so every ratio is negative (full
// reduction again), however large the level, even infinite.
#include "engine/NoiseReductionModule.h"

#include <gtest/gtest.h>

namespace {

TEST(NoiseReductionExtremeLevel, FarOutLevelsReduceFully) {
    for (const char* level : {"-4", "-1e10", "-1e18", "-1e20", "-1e300", "-1e999", "1e18", "1e300", "1e999"}) {
        SCOPED_TRACE(level);
        NoiseReductionModule tool;
        tool.typeIntoField("NoiseLevel", level);
        tool.typeIntoField("Reduction", "100");
        for (int o = 0; o < 256; o += 15)
            for (int b = 0; b < 256; b += 15) ASSERT_EQ(tool.transfer(o, b), b) << "o " << o << " b " << b;
    }
}

}  // namespace
