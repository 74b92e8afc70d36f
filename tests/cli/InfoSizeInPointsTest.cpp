// clarivo-cli info gives the size in points in full, as plain decimals.
#include "cli/CliFixture.h"

#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

class InfoSizeInPoints : public CliFixture {};

TEST_F(InfoSizeInPoints, LargeSizesArePrintedInFull) {
    // One row of 1-bit grey, 1 234 567 pixels at 72 pixels per inch: as many points.
    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 1234567, 2, 1, 1, false, false,
                                                           NSCalibratedWhiteColorSpace, 0, 0);
    ASSERT_NE(bitmap, nullptr);
    const std::string in = write("wide.tiff", bitmap->TIFFRepresentationUsingCompression(5, 0));
    const Outcome outcome = cli({"info", in});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("pixelsWide: 1234567\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("width: 1234567\nheight: 2\n"), std::string::npos) << outcome.out;
}

}  // namespace
