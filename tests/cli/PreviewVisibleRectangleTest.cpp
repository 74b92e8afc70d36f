// clarivo-cli preview takes its numbers as a document window has them: the visible rectangle
// in single precision, from which the preview size, the cut and the divider's corner form
// all follow; and it refuses a preview no window could show.
#include "cli/CliFixture.h"

namespace {

class PreviewVisibleRectangle : public CliFixture {
protected:
    // A flat grey picture: 100 where original, 155 where the base tool inverted it.
    std::string flatPicture(int w, int h) {
        auto store = CompactBitmap::initWithPixelSize(w, h);
        for (int y = 0; y < h; ++y) std::fill_n(at(*store, 0, y), 3 * w, uint8_t(100));
        return writeSource(store);
    }
};

TEST_F(PreviewVisibleRectangle, DividerUsesTheWidthOfTheVisibleRectangleAsAWindowHasIt) {
    // 60000.3 is 60000.30078125 in single precision, which moves the line 0.00039 units right:
    // D + W/2 + 1/2 = 30001.00019 − 0.00001·y, so column 30000 stays original in rows 0 … 19;
    // with W in double precision it would fall just short of 30001 and be processed.
    const std::string in = flatPicture(4, 4);
    const auto out = [&] {
        const Outcome outcome = cli({"preview", "--size", "60000.3x20", "--divider", "1,0,0.3498",
                                     "--no-divider", "--no-labels", in, path("out.png")});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return CompactBitmap::initWithContentsOfFile(path("out.png"));
    }();
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->pixelsWide(), 60000);
    ASSERT_EQ(out->pixelsHigh(), 20);
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(at(*out, 29999, y)[0], 100) << "row " << y;
        EXPECT_EQ(at(*out, 30000, y)[0], 100) << "row " << y;
        EXPECT_EQ(at(*out, 30001, y)[0], 155) << "row " << y;
    }
}

TEST_F(PreviewVisibleRectangle, APreviewNoWindowCouldShowIsABadArgument) {
    const std::string in = flatPicture(4, 4);
    const std::vector<std::vector<std::string>> cases = {
        // Just over 2^27 pixels, the most a preview may have.
        {"--size", "16384x8193"},
        {"--size", "65535x2049"},
        // Normals whose length a double cannot hold: nothing would be left of the direction.
        {"--size", "40x30", "--divider", "1e-200,0,5"},
        {"--size", "40x30", "--divider", "1e300,1e300,0"},
    };
    for (std::vector<std::string> arguments : cases) {
        arguments.insert(arguments.begin(), "preview");
        arguments.insert(arguments.end(), {in, path("out.png")});
        const Outcome outcome = cli(arguments);
        EXPECT_EQ(outcome.status, 2) << joined(arguments);
        EXPECT_NE(outcome.err.find("usage:"), std::string::npos) << joined(arguments);
    }
    EXPECT_EQ(files(), std::vector<std::string>{"in.tiff"});
}

}  // namespace
