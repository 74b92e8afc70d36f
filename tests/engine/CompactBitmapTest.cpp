/*
 * Checks a picture store that keeps three bytes per pixel, top row first, in rows padded with
 * zeros to a multiple of eight bytes. Tests build a store, run an operation on it and compare the
 * bytes with a reference, with worked numbers or with a second route to the same result. Whole
 * buffers are compared with their padding, so those checks also depend on the padding being zero.
 * The last tests send the same colours through the copying, taking-over and row-reading
 * conversions and expect equal stores.
 */
#include "engine/CompactBitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "export/JPEGOutput.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/view/RecordingGraphics.h"
#include "tests/engine/BlurReference.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Rows are bytesPerRow apart, not 3 * width: pixel (2, 1) of a store 3 pixels wide lies at 16 + 6
// = 22. There is no range check, and x may equal the width to give the end of a row's samples.
const uint8_t* pixelAt(const CompactBitmap& store, int x, int y) {
    return store.bitmapData() + y * store.bytesPerRow() + 3 * x;
}

Bytes pixel(const CompactBitmap& store, int x, int y) {
    const uint8_t* p = pixelAt(store, x, y);
    return {p[0], p[1], p[2]};
}

// Padding is included, so two stores compare equal only if their padding matches too.
Bytes allBytes(const CompactBitmap& store) {
    return Bytes(store.bitmapData(), store.bitmapData() + store.bytesPerRow() * store.pixelsHigh());
}

bool paddingIsZero(const CompactBitmap& store) {
    for (int y = 0; y < store.pixelsHigh(); ++y)
        for (int i = 3 * store.pixelsWide(); i < store.bytesPerRow(); ++i)
            if (pixelAt(store, 0, y)[i] != 0) return false;
    return true;
}

// The row length is 3 * width rounded up to a multiple of eight: 9 pixels need 27 bytes and get
// 32, while 8 pixels need 24 and get no padding. Sizes of zero or below become 1.
TEST(CompactBitmap, PixelSizeIsAtLeastOneAndRowsArePaddedToEightBytes) {
    struct Case {
        int w, h, pixelsWide, pixelsHigh, bytesPerRow;
    };
    const Case cases[] = {{0, -5, 1, 1, 8}, {1, 1, 1, 1, 8},  {3, 2, 3, 2, 16},
                          {8, 1, 8, 1, 24}, {9, 1, 9, 1, 32}, {100, 3, 100, 3, 304}};
    for (const Case& c : cases) {
        auto store = CompactBitmap::initWithPixelSize(c.w, c.h);
        EXPECT_EQ(store->pixelsWide(), c.pixelsWide) << c.w;
        EXPECT_EQ(store->pixelsHigh(), c.pixelsHigh) << c.w;
        EXPECT_EQ(store->bytesPerRow(), c.bytesPerRow) << c.w;
        EXPECT_EQ(allBytes(*store), Bytes(size_t(c.bytesPerRow * c.pixelsHigh), 0)) << c.w;
        EXPECT_EQ(store->frame(), Rect(0, 0, float(c.pixelsWide), float(c.pixelsHigh))) << c.w;
        EXPECT_EQ(store->compression(), 5);
        EXPECT_EQ(store->factor(), 0);
    }
}

// Three pixels leave seven padding bytes in a row of 16, room enough to show a loop that runs past
// the samples. The transfer comes from a taller store, so its check is on a replaced buffer.
TEST(CompactBitmap, PaddingStaysZeroThroughEveryOperation) {
    auto store = randomStore(3, 4);
    auto other = randomStore(3, 4, 2);
    store->performGaussianBlur(3);
    EXPECT_TRUE(paddingIsZero(*store));
    store->blitFromBitmap(*other, Rect(-1, 0.5f, 2.5f, 9));
    EXPECT_TRUE(paddingIsZero(*store));
    EXPECT_TRUE(paddingIsZero(*store->cutFromRect(Rect(0, 0, 7, 7), 3, 5)));
    store->transferContentFrom(*randomStore(3, 9, 3));
    EXPECT_TRUE(paddingIsZero(*store));
    EXPECT_TRUE(paddingIsZero(*store->copy()));
}

// Zero and negative pass counts are covered as well as real ones. Sizes of one or two pixels
// matter because no pixel there has neighbours on both sides. The reference blurs a separate copy
// with the same count.
TEST(CompactBitmap, BlurMatchesTheSeparatePassesOnEverySize) {
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 1}, {1, 2}, {3, 1},
                                         {1, 5}, {2, 3}, {7, 5}, {13, 9}};
    for (auto [w, h] : sizes)
        for (int passes = -1; passes <= 5; ++passes) {
            auto store = randomStore(w, h, unsigned(w * 100 + h));
            auto expected = store->copy();
            plainBlur(*expected, passes);
            store->performGaussianBlur(passes);
            ASSERT_EQ(allBytes(*store), allBytes(*expected))
                << w << "x" << h << ", " << passes << " passes";
        }
}

// One pass weighs a pixel and its two neighbours 1, 2, 1 and divides by 4, dropping the fraction:
// 255 leaves 127 in place and 63 on each side. The second pass then gives (63 + 254 + 63) / 4 = 95
// in the middle and 63 / 4 = 15 at the outer end.
TEST(CompactBitmap, BlurWorkedExamples) {
    struct Case {
        int w, h, passes;
        Bytes before, after;
    };  // the red channel
    const Case cases[] = {
        {1, 5, 1, {0, 0, 255, 0, 0}, {0, 63, 127, 63, 0}},
        {7, 1, 2, {0, 0, 0, 255, 0, 0, 0}, {0, 15, 63, 95, 63, 15, 0}},
        {2, 1, 2, {0, 255}, {0, 255}},
    };
    for (const Case& c : cases) {
        auto store = CompactBitmap::initWithPixelSize(c.w, c.h);
        // In a one-row picture the next red sample is 3 bytes on; in a one-column picture it is a
        // whole padded row on.
        for (size_t i = 0; i < c.before.size(); ++i)
            store->bitmapData()[c.h == 1 ? 3 * i : i * store->bytesPerRow()] = c.before[i];
        store->performGaussianBlur(c.passes);
        Bytes after;
        for (size_t i = 0; i < c.before.size(); ++i)
            after.push_back(store->bitmapData()[c.h == 1 ? 3 * i : i * store->bytesPerRow()]);
        EXPECT_EQ(after, c.after) << c.w << "x" << c.h;
    }
}

TEST(CompactBitmap, CutOfItsOwnFrameAtItsOwnSizeIsExact) {
    auto source = randomStore(9, 5);
    auto cut = source->cutFromRect(source->frame(), 9, 5);
    EXPECT_EQ(allBytes(*cut), allBytes(*source));
    EXPECT_EQ(cut->frame(), source->frame());

    // The same holds for a frame in points that is not at the origin.
    source->setFrame(Rect(10, 20, 4.5f, 2.5f));
    // A pixel now covers half a point each way, so positions must be taken relative to the frame's
    // origin and scaled before a pixel is picked.
    EXPECT_EQ(allBytes(*source->cutFromRect(source->frame(), 9, 5)), allBytes(*source));
}

TEST(CompactBitmap, EachPixelTakesTheSourcePixelUnderItsLowerLeftCorner) {
    // Source 3 × 2, frame (0, 0, 3, 2): row 0 is the top row, y = 1…2 in frame coordinates.
    auto source = randomStore(3, 2);
    struct Case {
        const char* name;
        Rect rect;
        int w, h;
        int sourceX, sourceY;
    };
    // A one-pixel cut samples only the rectangle's lower-left corner. The corner (1.999, 0.999)
    // lies in column 1 and, as y grows upwards, in the bottom row, which is row 1. Corners outside
    // the frame are held to the nearest edge pixel.
    const Case cases[] = {
        {"a point inside the bottom-left pixel", Rect(0.5f, 0.9f, 1, 1), 1, 1, 0, 1},
        {"the corner of the top-right pixel", Rect(2, 1, 5, 5), 1, 1, 2, 0},
        {"just below a pixel edge", Rect(1.999f, 0.999f, 1, 1), 1, 1, 1, 1},
        {"wholly left of and below the frame", Rect(-50, -20, 10, 10), 1, 1, 0, 1},
        {"wholly right of and above the frame", Rect(1e9f, 1e9f, 4, 4), 1, 1, 2, 0},
    };
    for (const Case& c : cases) {
        auto cut = source->cutFromRect(c.rect, c.w, c.h);
        EXPECT_EQ(pixel(*cut, 0, 0), pixel(*source, c.sourceX, c.sourceY)) << c.name;
    }

    auto outside = source->cutFromRect(Rect(-50, -20, 10, 10), 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(*outside, x, y), pixel(*source, 0, 1));
}

// Source row 0 fills rows 0 to 2 of the cut and row 1 fills rows 3 to 5, with no mixing of
// neighbours.
TEST(CompactBitmap, EnlargingRepeatsPixelsAndKeepsTopAtTop) {
    auto source = randomStore(2, 2);
    auto large = source->cutFromRect(source->frame(), 4, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixel(*large, x, y), pixel(*source, x / 2, y / 3)) << x << "," << y;
}

TEST(CompactBitmap, BlitFromADegenerateFrameOrItselfStaysInside) {
    auto source = randomStore(4, 3);
    auto flat = source->copy();
    flat->setFrame(Rect(0, 0, 0, 0));
    // Positions divided by a zero width are infinite (right, top) or, at the origin, not a
    // number (taken as left, bottom).
    auto cut = flat->cutFromRect(Rect(0, 0, 2, 2), 5, 5);
    EXPECT_EQ(pixel(*cut, 0, 4), pixel(*source, 0, 2));
    // Two points over 5 pixels put the last column at 1.6, and 1.6 / 0 is infinite, so it is held
    // to column 3. The top row goes to row 0 in the same way.
    EXPECT_EQ(pixel(*cut, 4, 0), pixel(*source, 3, 0));

    // The expected picture has to be made first, while the source is unchanged. Destination
    // columns 0 to 3 take source columns 1, 1, 2, 2.
    auto expected = source->copy();
    expected->blitFromBitmap(*source, Rect(1, 0, 2, 3));
    source->blitFromBitmap(*source, Rect(1, 0, 2, 3));
    EXPECT_EQ(allBytes(*source), allBytes(*expected));
}

// A width of 9 needs 27 bytes and pads to 32, so the row length differs; 7 x 4 has the same row
// length but fewer rows, and even this smaller picture gets another buffer.
TEST(CompactBitmap, TransferKeepsTheBufferOnlyWhenHeightAndRowLengthAgree) {
    struct Case {
        int w, h;
        bool keepsBuffer;
    };
    const Case cases[] = {{7, 5, true},
                          {6, 5, true} /* 18 and 21 bytes both pad to 24 */,
                          {9, 5, false},
                          {7, 4, false},
                          {30, 40, false}};
    for (const Case& c : cases) {
        auto receiver = randomStore(7, 5);
        auto other = randomStore(c.w, c.h, 9);
        other->setFrame(Rect(1, 2, 3, 4));
        // The old address is only compared, not read, since the transfer may release the buffer
        // behind it.
        const uint8_t* before = receiver->bitmapData();
        receiver->transferContentFrom(*other);
        EXPECT_EQ(receiver->bitmapData() == before, c.keepsBuffer) << c.w << "x" << c.h;
        EXPECT_EQ(receiver->pixelsWide(), c.w);
        EXPECT_EQ(receiver->pixelsHigh(), c.h);
        EXPECT_EQ(receiver->bytesPerRow(), other->bytesPerRow());
        EXPECT_EQ(receiver->frame(), other->frame());
        EXPECT_EQ(allBytes(*receiver), allBytes(*other));
        receiver->performGaussianBlur(2);  // the new size is used throughout
    }
}

TEST(CompactBitmap, CopyHasItsOwnBuffer) {
    auto store = randomStore(5, 3);
    auto copy = store->copy();
    EXPECT_NE(copy->bitmapData(), store->bitmapData());
    EXPECT_EQ(allBytes(*copy), allBytes(*store));
    copy->bitmapData()[0] ^= 0xFF;
    EXPECT_NE(copy->bitmapData()[0], store->bitmapData()[0]);
}

std::shared_ptr<BitmapImageRep> makeBitmap(int w, int h, int bps, int spp, bool alpha, bool planar,
                                           const std::string& space) {
    return BitmapImageRep::initWithBitmapDataPlanes(nullptr, w, h, bps, spp, alpha, planar, space,
                                                    0, 0);
}

TEST(CompactBitmap, CMYKPicturesAreRefusedWhateverTheirLayout) {
    EXPECT_EQ(CompactBitmap::initWithBitmap(nullptr), nullptr);
    for (auto [spp, alpha, planar] :
         {std::tuple{4, false, false}, {5, true, false}, {4, false, true}}) {
        auto cmyk = makeBitmap(3, 2, 8, spp, alpha, planar, NSDeviceCMYKColorSpace);
        // A null bitmap also gives a null store, so the refusal below means something only if this
        // holds.
        ASSERT_NE(cmyk, nullptr);
        EXPECT_EQ(CompactBitmap::initWithBitmap(cmyk.get()), nullptr);
    }
    auto cmyk1 = makeBitmap(3, 2, 1, 4, false, true, NSDeviceCMYKColorSpace);
    ASSERT_NE(cmyk1, nullptr);
    EXPECT_EQ(CompactBitmap::initWithBitmap(cmyk1.get()), nullptr);
}

TEST(CompactBitmap, ConvertsABitmapInPiecesAndTakesItsSizeAndCompression) {
    // 1-bit grey, 300 pixels wide so that a row takes two pieces; every third pixel white.
    auto grey = makeBitmap(300, 2, 1, 1, false, false, NSCalibratedWhiteColorSpace);
    ASSERT_NE(grey, nullptr);
    // The leftmost pixel is the highest bit of its byte: x = 9 sets 0x80 >> 1 = 0x40 in byte 1.
    // Using OR relies on the new bitmap starting out as zeros.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 300; x += 3)
            grey->bitmapData()[y * grey->bytesPerRow() + x / 8] |= uint8_t(0x80 >> (x % 8));
    grey->setSize(Size{150, 1});
    grey->setCompression(6, 10);

    auto store = CompactBitmap::initWithBitmap(grey.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->pixelsWide(), 300);
    EXPECT_EQ(store->bytesPerRow(), 904);
    EXPECT_EQ(store->frame(), Rect(0, 0, 150, 1));
    EXPECT_EQ(store->compression(), 6);
    EXPECT_EQ(store->factor(), 10);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(pixel(*store, x, y), Bytes(3, x % 3 == 0 ? 255 : 0)) << x << "," << y;
    EXPECT_TRUE(paddingIsZero(*store));
}

// Colours are divided by their alpha before it is dropped: 50 * 255 / 100 = 127.5 rounds to 128,
// and 100 under alpha 100 becomes 255. Under alpha 255 they stay as they are.
TEST(CompactBitmap, DropsAlphaAfterUnpremultiplying) {
    auto rgba = makeBitmap(2, 1, 8, 4, true, false, NSDeviceRGBColorSpace);
    ASSERT_NE(rgba, nullptr);
    const uint8_t pixels[] = {50, 100, 0, 100, 10, 20, 30, 255};
    std::copy(std::begin(pixels), std::end(pixels), rgba->bitmapData());
    auto store = CompactBitmap::initWithBitmap(rgba.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(pixel(*store, 0, 0), (Bytes{128, 255, 0}));
    EXPECT_EQ(pixel(*store, 1, 0), (Bytes{10, 20, 30}));
}

TEST(CompactBitmap, UnreadableInputGivesNothing) {
    EXPECT_EQ(CompactBitmap::initWithData(Data{1, 2, 3, 4}), nullptr);
    EXPECT_EQ(CompactBitmap::initWithData(Data{}), nullptr);
    EXPECT_EQ(CompactBitmap::initWithContentsOfFile("/nonexistent/picture.tiff"), nullptr);
}

// The frame is two points per pixel, so it comes back right only if the size travels in the TIFF;
// one point per pixel would give 11 x 7. A code that cannot be written, here 2, gives empty data.
TEST(CompactBitmap, TIFFRoundTripKeepsPixelsSizeAndCompression) {
    auto store = randomStore(11, 7);
    store->setFrame(Rect(0, 0, 22, 14));
    for (int compression : {1, 5}) {
        Data tiff = store->TIFFRepresentationUsingCompression(compression, 0);
        ASSERT_FALSE(tiff.empty());
        auto bitmap = BitmapImageRep::initWithData(tiff);
        ASSERT_NE(bitmap, nullptr);
        int code = 0;
        float factor = -1;
        bitmap->getCompression(&code, &factor);
        EXPECT_EQ(code, compression);
        auto back = CompactBitmap::initWithBitmap(bitmap.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(allBytes(*back), allBytes(*store));
        EXPECT_EQ(back->frame(), store->frame());
    }
    EXPECT_TRUE(store->TIFFRepresentationUsingCompression(2, 0).empty());
    // Its own compression: LZW for a store made at a pixel size.
    auto bitmap = BitmapImageRep::initWithData(store->TIFFRepresentation());
    ASSERT_NE(bitmap, nullptr);
    int code = 0;
    float factor = -1;
    bitmap->getCompression(&code, &factor);
    EXPECT_EQ(code, 5);
}

// The rep points at the store's own bytes, so a write through either shows in the other. Its size
// is the frame's size in points, and the frame's origin is left out.
TEST(CompactBitmap, PlatformBitmapSharesTheBuffer) {
    auto store = randomStore(5, 3);
    store->setFrame(Rect(7, 8, 2.5f, 1.5f));
    auto bitmap = store->nsBitmapRepresentation();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bitmapData(), store->bitmapData());
    EXPECT_EQ(bitmap->pixelsWide(), 5);
    EXPECT_EQ(bitmap->pixelsHigh(), 3);
    EXPECT_EQ(bitmap->bytesPerRow(), 16);
    EXPECT_EQ(bitmap->bitsPerPixel(), 24);
    EXPECT_EQ(bitmap->samplesPerPixel(), 3);
    EXPECT_FALSE(bitmap->hasAlpha());
    EXPECT_FALSE(bitmap->isPlanar());
    EXPECT_EQ(bitmap->colorSpaceName(), NSCalibratedRGBColorSpace);
    EXPECT_EQ(bitmap->size(), (Size{2.5f, 1.5f}));
}

TEST(CompactBitmap, DrawsItsPixelsIntoItsFrame) {
    auto store = randomStore(3, 2);
    store->setFrame(Rect(4, 5, 30, 20));
    store->draw();  // no current context: nothing happens
    RecordingGraphics graphics;
    {
        Graphics::Focus focus(graphics);
        store->draw();
    }
    ASSERT_EQ(graphics.operations().size(), 1u);
    const auto& op = graphics.operations()[0];
    EXPECT_EQ(op.kind, RecordingGraphics::Operation::DrawBitmap);
    EXPECT_EQ(op.rect, Rect(4, 5, 30, 20));
    EXPECT_EQ(op.width, 3);
    EXPECT_EQ(op.height, 2);
    // The recorded picture has no padding: 9 bytes per row, although the store's rows are 16 long.
    // Column 3 marks the end of a row's samples.
    Bytes rows;
    for (int y = 0; y < 2; ++y)
        rows.insert(rows.end(), pixelAt(*store, 0, y), pixelAt(*store, 3, y));
    EXPECT_EQ(op.rgb, rows);
}

}  // namespace

namespace {

// An 8-bit RGB bitmap over its own memory, rows `extra` bytes longer than the samples (filled
// with 0xEE), every sample set; 144 dpi, JPEG compression with a factor.
std::shared_ptr<BitmapImageRep> meshedRGB(int w, int h, int extra, bool withAlpha) {
    const int samples = withAlpha ? 4 : 3;
    auto rep = BitmapImageRep::initWithBitmapDataPlanes(nullptr, w, h, 8, samples, withAlpha, false,
                                                        NSDeviceRGBColorSpace, samples * w + extra, 0);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = rep->bitmapData() + y * rep->bytesPerRow();
        // A colour sample depends only on pixel, channel and row: green of pixel 2 in row 1 is 14
        // + 50 + 3 = 67 with or without alpha. Values over 255 wrap alike in both layouts, so
        // their stores can be compared.
        for (int i = 0; i < rep->bytesPerRow(); ++i)
            row[i] = i >= samples * w ? 0xEE : (withAlpha && i % 4 == 3) ? 255 : uint8_t((i / samples) * 7 + (i % samples) * 50 + y * 3);
    }
    rep->setSize(Size{w / 2.0f, h / 2.0f});
    rep->setCompression(6, 12.5f);
    return rep;
}

TEST(CompactBitmap, RGBBitmapsCopiedOrTakenOverGiveTheStoreOfTheRowReader) {
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {8, 5}, {9, 3}, {100, 4}, {16, 7}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // The same colours with an opaque alpha go through the row reader.
        auto expected = CompactBitmap::initWithBitmap(meshedRGB(w, h, 0, true).get());
        const size_t n = size_t(expected->bytesPerRow()) * h;
        auto same = [&](const CompactBitmap& store) {
            EXPECT_EQ(store.pixelsWide(), w);
            EXPECT_EQ(store.pixelsHigh(), h);
            EXPECT_EQ(store.bytesPerRow(), expected->bytesPerRow());
            EXPECT_EQ(store.frame(), Rect(0, 0, w / 2.0f, h / 2.0f));
            EXPECT_EQ(store.compression(), 6);
            EXPECT_FLOAT_EQ(store.factor(), 12.5f);
            EXPECT_TRUE(std::equal(store.bitmapData(), store.bitmapData() + n, expected->bitmapData()));
        };
        same(*CompactBitmap::initWithBitmap(meshedRGB(w, h, 5, false).get()));  // padded rows copied
        auto own = meshedRGB(w, h, 0, false);
        // Tight rows can be kept only if their length is already a multiple of eight: 8 and 16
        // pixels give 24 and 48 bytes, while 100 pixels give 300 and are copied.
        const bool takeable = 3 * w % 8 == 0;
        const uint8_t* pixels = own->bitmapData();
        auto taken = CompactBitmap::initTakingBitmap(std::move(own));
        same(*taken);
        EXPECT_EQ(taken->bitmapData() == pixels, takeable) << "the bitmap's memory is taken over when it needs no padding";
        // A bitmap someone else still holds is copied.
        auto shared = meshedRGB(w, h, 0, false);
        // Without a move the bitmap still has its holder here, so its memory must be left alone
        // and stay usable.
        auto copied = CompactBitmap::initTakingBitmap(shared);
        same(*copied);
        EXPECT_NE(copied->bitmapData(), shared->bitmapData());
        EXPECT_EQ(shared->pixelsWide(), w);
    }
}

// Even 5 pixels, whose 15 bytes need padding to 16, keep the decoded memory. The decoder's rows
// must therefore already have the store's row length.
TEST(CompactBitmap, ARGBJPEGOfAnyWidthIsDecodedStraightIntoTheStore) {
    for (int w : {5, 8, 9, 100}) {
        SCOPED_TRACE(w);
        const Data jpeg = writeJFIFJpgQFactor(*meshedRGB(w, 3, 0, false), 10);
        auto decoded = BitmapImageRep::initWithData(jpeg);
        ASSERT_TRUE(decoded);
        const uint8_t* pixels = decoded->bitmapData();
        // This copy has to be made while decoded still holds the bitmap, which the next line gives
        // away.
        auto expected = CompactBitmap::initWithBitmap(decoded.get());  // copied row by row
        auto store = CompactBitmap::initTakingBitmap(std::move(decoded));
        EXPECT_EQ(store->bitmapData(), pixels);
        const size_t n = size_t(store->bytesPerRow()) * 3;
        EXPECT_TRUE(std::equal(store->bitmapData(), store->bitmapData() + n, expected->bitmapData()));
    }
}

}  // namespace
