// A picture whose pixel store could not be addressed or held is refused, not half-built.
#include "engine/CompactBitmap.h"

#include <gtest/gtest.h>

#include "platform/image/BitmapImageRep.h"
#include "platform/foundation/Log.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/OpeningBudget.h"

namespace {

TEST(PixelStoreSizeLimit, RowsTooLongForTheStoreGiveNothing) {
    // One row of 1-bit grey: 90 MB as the file decodes it, but three bytes a pixel, 2.1 GB,
    // would not fit the store's row length.
    auto wide = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 716'000'000, 1, 1, 1, false, false,
                                                         NSCalibratedWhiteColorSpace, 0, 0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(CompactBitmap::initWithBitmap(wide.get()), nullptr);

    // The same grey a little narrower is an ordinary store.
    auto narrow = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 1000, 2, 1, 1, false, false,
                                                           NSCalibratedWhiteColorSpace, 0, 0);
    auto store = CompactBitmap::initWithBitmap(narrow.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->bytesPerRow(), 3000);
}

// The store and the bitmap it is made from are in memory at once: together they stay within what
// opening a picture may take, and a photograph of 24 megapixels opens as it always has.
TEST(PixelStoreSizeLimit, TheStoreAndTheBitmapBesideItShareOneBudget) {
    struct Case {
        int wide, high, bits, samples;
        bool opens;
    } cases[] = {
        {20000, 20000, 1, 1, false},  // 50 MB of 1-bit grey would make a store of 1.2 GB
        {6000, 4000, 8, 1, true},
        {6000, 4000, 8, 4, true},
        {6000, 4000, 8, 3, true},     // the store takes the bitmap over
        {6001, 4000, 8, 3, true},     // rows the store must pad: a copy beside the bitmap
    };
    for (const Case& c : cases) {
        const bool alpha = c.samples == 4;
        auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(
            nullptr, c.wide, c.high, c.bits, c.samples, alpha, false,
            c.samples >= 3 ? NSCalibratedRGBColorSpace : NSCalibratedWhiteColorSpace, 0, 0);
        ASSERT_NE(bitmap, nullptr);
        LogCapture capture;
        const auto store = CompactBitmap::initTakingBitmap(std::move(bitmap));
        EXPECT_EQ(store != nullptr, c.opens) << c.wide << " x " << c.high << " x " << c.samples;
        if (!c.opens) {
            EXPECT_TRUE(capture.contains(std::to_string(c.wide) + " x " + std::to_string(c.high) + " pixels is too large"));
        }
    }
}

TEST(PixelStoreSizeLimit, TheBudgetCountsTheStoreAsItIsLaidOut) {
    for (int wide : {1, 7, 8, 6000, 6001}) {
        const auto store = CompactBitmap::initWithPixelSize(wide, 3);
        EXPECT_EQ(OpeningBudget::storeBytes(uint64_t(wide), 3), uint64_t(store->bytesPerRow()) * 3) << wide;
    }
}

}  // namespace
