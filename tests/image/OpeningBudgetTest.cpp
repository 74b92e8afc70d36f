// Opening a picture takes its bitmap, the decoder's buffers and the pixel store at once: small
// files describing pictures whose parts each fit but whose sum does not are refused as too
// large before anything is allocated.
#include "platform/image/OpeningBudget.h"

#include <tiffio.h>

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/image/Decoders.h"

namespace {

constexpr uint64_t MB = 1000 * 1000;

using Decoder = std::shared_ptr<BitmapImageRep> (*)(const Data&);

TEST(OpeningBudget, APhotographFitsAndSumsBeyondTheBudgetDoNot) {
    struct Case {
        uint64_t wide, high;
        int bits, samples;
        bool alpha;
        uint64_t working;
        bool fits;
    } cases[] = {
        {6000, 4000, 8, 3, false, 0, true},   // the store takes the bitmap over: 72 MB
        {6001, 4000, 8, 3, false, 0, true},   // 72 MB and a store of 72 MB
        {6000, 4000, 8, 4, true, 0, true},
        {6000, 4000, 8, 1, false, 0, true},
        {6000, 4000, 8, 4, false, 200 * MB, true},  // CMYK and a progressive file's coefficients
        {16777215, 16, 8, 3, false, 16777215 * 16, false},  // 805 MB, its run indices and a store of 805 MB
        {32768, 32768, 8, 1, false, 0, false},  // 1 GiB of grey, 3 GiB of store
        {20000, 20000, 1, 1, false, 0, false},  // 50 MB of 1-bit grey, 1.2 GB of store
        {uint64_t(1) << 32, uint64_t(1) << 32, 8, 3, false, 0, false},
    };
    for (const Case& c : cases) {
        const uint64_t bytes = OpeningBudget::pictureBytes(c.wide, c.high, c.bits, c.samples, c.alpha, false);
        EXPECT_EQ(OpeningBudget::fits(bytes, c.working), c.fits) << c.wide << " x " << c.high << " x " << c.samples;
    }
}

// An 8 × 8 grey JPEG written by libjpeg whose frame header then claims the size given.
Data greyJPEGClaiming(uint16_t wide, uint16_t high) {
    Data jpeg = writeJPEG(8, 8, 1, JCS_GRAYSCALE, std::vector<uint8_t>(64, 128));
    for (size_t i = 0; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            jpeg[i + 5] = uint8_t(high >> 8), jpeg[i + 6] = uint8_t(high);
            jpeg[i + 7] = uint8_t(wide >> 8), jpeg[i + 8] = uint8_t(wide);
            break;
        }
    return jpeg;
}

// A white page of 1-bit grey, Group 4 coded by libtiff: a few bytes a row.
Data whitePage(uint32_t wide, uint32_t high, const ScratchFolder& folder) {
    const std::string path = folder.file("page.tiff");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, wide);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, high);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, high);
    std::vector<uint8_t> row((wide + 7) / 8, 0);
    for (uint32_t y = 0; y < high; ++y) TIFFWriteScanline(tiff, row.data(), y, 0);
    TIFFClose(tiff);
    Data data;
    readFileContents(path, &data);
    return data;
}

TEST(OpeningBudget, DecodersRefuseWhatWouldPassItBeforeAllocating) {
    ScratchFolder folder;
    struct Case {
        const char* name;
        Data file;
        Decoder decode;
        const char* reason;
    } cases[] = {
        // 269 MB of grey and a store three times as large.
        {"grey JPEG", greyJPEGClaiming(16400, 16400), decodeJPEG, "16400 x 16400 pixels is too large"},
        {"1-bit TIFF", whitePage(20000, 20000, folder), decodeTIFF, "20000 x 20000 pixels is too large"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_FALSE(c.decode(c.file)) << c.name;
        ASSERT_EQ(capture.lines().size(), 1u) << c.name;
        EXPECT_NE(capture.lines()[0].find(c.reason), std::string::npos) << c.name << ": " << capture.lines()[0];
    }
    // The same page of a photograph's size opens.
    LogCapture capture;
    EXPECT_TRUE(decodeTIFF(whitePage(6000, 4000, folder))) << (capture.lines().empty() ? "" : capture.lines()[0]);
}

}  // namespace
