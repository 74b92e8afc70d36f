// clarivo-cli with the Levels tool: the marks typed through --set.
#include "cli/CliFixture.h"
#include "engine/CompactBitmap.h"

#include <cmath>

namespace {

class LevelsCli : public CliFixture {
protected:
    // 24 × 11 pixels covering every sample value 0 … 255 in each channel.
    std::string picture() {
        auto store = CompactBitmap::initWithPixelSize(24, 11);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 24; ++x) {
                uint8_t* p = store->bitmapData() + y * store->bytesPerRow() + 3 * x;
                const int i = y * 24 + x;
                p[0] = uint8_t(i), p[1] = uint8_t(255 - i), p[2] = uint8_t(i * 7);
            }
        return write("in.tiff", store->TIFFRepresentationUsingCompression(1, 0));
    }
    static const uint8_t* at(const CompactBitmap& store, int x, int y) {
        return store.bitmapData() + y * store.bytesPerRow() + 3 * x;
    }
};

}  // namespace

TEST_F(LevelsCli, ApplyMapsEverySampleThroughTheCurve) {
    const std::string in = picture();
    // Evenly spaced marks from 20 % to 80 %: the curve is the line from (51, 0) to (204, 255).
    const Outcome run = cli({"apply", "--tool", "levels", "--set", "Mark0=20", "--set", "Mark1=35",
                             "--set", "Mark2=50", "--set", "Mark3=65", "--set", "Mark4=80", "--type",
                             "0", in, path("out.tiff")});
    ASSERT_EQ(run.status, 0) << run.err;
    auto out = CompactBitmap::initWithContentsOfFile(path("out.tiff"));
    auto source = CompactBitmap::initWithContentsOfFile(in);
    ASSERT_TRUE(out && source);
    ASSERT_EQ(out->pixelsWide(), 24);
    ASSERT_EQ(out->pixelsHigh(), 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 24; ++x)
            for (int c = 0; c < 3; ++c) {
                const double line = std::floor((at(*source, x, y)[c] - 51) / 0.6 + 0.5);
                const int expected = line < 0 ? 0 : (line > 255 ? 255 : int(line));
                ASSERT_EQ(at(*out, x, y)[c], expected) << "pixel " << x << "," << y << " sample " << c;
            }
}

TEST_F(LevelsCli, DescribeWritesTheMarksAsTyped) {
    const Outcome run = cli({"describe", "--tool", "Levels", "--set", "Mark4=150", "--set", "Mark0=x"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("        Coordinate1 = \"0.000 0.000\";\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("        Coordinate5 = \"1.500 1.000\";\n"
                           "        Dimension = 2;        SplineClass = QVCatmullRomSpline;    };\n"),
              std::string::npos)
        << run.out;

    EXPECT_EQ(cli({"describe", "--tool", "Levels", "--set", "Mark5=1"}).status, 2);
}
