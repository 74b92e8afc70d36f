/*
 * Checks that bitmaps written as TIFF read back with the same layout, size and samples, and that
 * the various ways of writing give identical bytes. The helpers build bitmaps with known contents:
 * makeBitmap for small padded ones, gradient for smooth RGB, stripedBitmap for pictures of several
 * strips. Most tests write through TIFFRepresentationUsingCompression and read through
 * BitmapImageRep::initWithData; the file tests go through AtomicFile, where a successful write
 * still needs commit before the path shows it. Hand-built and truncated files check that the
 * reader refuses them with a single log line.
 */
#include <csignal>
#include <cstring>
#include <filesystem>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "tests/support/ScopedThreadCount.h"

namespace {

// samples includes alpha, and planar gives each sample its own plane. The space is held by pointer
// and read only when a test runs, so the table does not depend on the order in which globals are
// constructed.
struct Shape {
    const char* name;
    int bits, samples;
    bool alpha, planar;
    const std::string* space;
};

// At 7 pixels wide the shapes below 8 bits end their rows inside a byte: 7 bits for black1, 28 for
// white4 and for greyAlpha2.
const Shape shapes[] = {
    {"black1", 1, 1, false, false, &NSCalibratedBlackColorSpace},
    {"white4", 4, 1, false, false, &NSCalibratedWhiteColorSpace},
    {"rgb8", 8, 3, false, false, &NSCalibratedRGBColorSpace},
    {"rgba8planar", 8, 4, true, true, &NSCalibratedRGBColorSpace},
    {"cmyk8", 8, 4, false, false, &NSDeviceCMYKColorSpace},
    {"greyAlpha2", 2, 2, true, false, &NSDeviceWhiteColorSpace},
};

// A 7 x 3 bitmap, rows padded past their bytes, with every sample set.
std::shared_ptr<BitmapImageRep> makeBitmap(const Shape& s) {
    const int wide = 7, high = 3;
    // Three bytes more than the samples need: 4 for black1, 24 for rgb8, 10 for each plane of
    // rgba8planar. A writer that took rows as contiguous would shift every row after the first.
    const int rowBytes = (wide * s.bits * (s.planar ? 1 : s.samples) + 7) / 8 + 3;
    auto rep = BitmapImageRep::initWithBitmapDataPlanes(nullptr, wide, high, s.bits, s.samples,
                                                        s.alpha, s.planar, *s.space, rowBytes, 0);
    uint8_t* planes[5];
    rep->getBitmapDataPlanes(planes);
    for (int p = 0; p < rep->numberOfPlanes(); ++p)
        for (int i = 0; i < rowBytes * high; ++i) planes[p][i] = uint8_t(i * 29 + p * 7 + 1);
    // Two points per pixel across and half a point down, that is 36 and 144 pixels per inch, so
    // exchanged axes would be noticed.
    rep->setSize(Size{14, 1.5f});
    return rep;
}

// Pairs a shape with a compression code; the code is the second element of the tuple.
class WriterShapes : public testing::TestWithParam<std::tuple<Shape, int>> {};

TEST_P(WriterShapes, ReadBackWithTheSameLayoutSamplesAndSize) {
    const auto& [shape, compression] = GetParam();
    const auto original = makeBitmap(shape);
    // Codes 1 and 5, none and LZW, are lossless, which is why the samples can be compared exactly
    // below.
    const Data tiff = original->TIFFRepresentationUsingCompression(compression, 0);
    ASSERT_FALSE(tiff.empty());
    const auto back = BitmapImageRep::initWithData(tiff);
    ASSERT_TRUE(back);
    // Device white is written as grey with 0 = black and reads back calibrated.
    EXPECT_EQ(back->colorSpaceName(),
              *shape.space == NSDeviceWhiteColorSpace ? NSCalibratedWhiteColorSpace : *shape.space);
    EXPECT_EQ(back->bitsPerSample(), shape.bits);
    EXPECT_EQ(back->samplesPerPixel(), shape.samples);
    EXPECT_EQ(back->hasAlpha(), shape.alpha);
    EXPECT_EQ(back->isPlanar(), shape.planar);
    EXPECT_FLOAT_EQ(back->size().width, 14);
    EXPECT_FLOAT_EQ(back->size().height, 1.5f);
    int code;
    float factor;
    back->getCompression(&code, &factor);
    EXPECT_EQ(code, compression);
    // Goes through sampleAt because the bitmap read back need not have the padded row length of
    // the original.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            for (int s = 0; s < shape.samples; ++s)
                ASSERT_EQ(sampleAt(*back, x, y, s), sampleAt(*original, x, y, s))
                    << x << "," << y << " sample " << s;
}

// Six shapes by two compressions make twelve tests, with names such as black1_1 and rgb8_5.
INSTANTIATE_TEST_SUITE_P(Bitmaps, WriterShapes,
                         testing::Combine(testing::ValuesIn(shapes), testing::Values(1, 5)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Byte x of row y is x + 2y modulo 256. At 40 x 24 the largest is 119 + 46 = 165, so the small
// pictures used for JPEG have no wrap and no sharp edge; 64 x 64 does wrap.
std::shared_ptr<BitmapImageRep> gradient(int wide, int high) {
    auto rep = BitmapImageRep::initWithBitmapDataPlanes(nullptr, wide, high, 8, 3, false, false,
                                                        NSCalibratedRGBColorSpace, 0, 0);
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide * 3; ++x)
            rep->bitmapData()[y * rep->bytesPerRow() + x] = uint8_t((x + y * 2) & 255);
    return rep;
}

// The factor must come back as given, not merely close, so each tested value has to be recoverable
// from the tables in the file.
TEST(TIFFWriter, JPEGFactorReadsBackFromTheQuantisationTables) {
    const auto rep = gradient(40, 24);
    for (float factor : {0.0f, 10.0f, 25.0f, 60.0f, 95.0f}) {
        const auto back = BitmapImageRep::initWithData(rep->TIFFRepresentationUsingCompression(6, factor));
        ASSERT_TRUE(back) << factor;
        int code;
        float read;
        back->getCompression(&code, &read);
        EXPECT_EQ(code, 6);
        EXPECT_FLOAT_EQ(read, factor);
    }
}

// The steps of 7 rows and 5 columns share no factor with JPEG's blocks of 8, so the pixels looked
// at fall at varied places within the blocks. Only green is compared, within 12 because the coding
// is lossy.
TEST(TIFFWriter, JPEGKeepsTheColoursClose) {
    const auto rep = gradient(32, 32);
    const auto back = BitmapImageRep::initWithData(rep->TIFFRepresentationUsingCompression(6, 5));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->colorSpaceName(), NSCalibratedRGBColorSpace);
    EXPECT_EQ(back->samplesPerPixel(), 3);
    for (int y = 0; y < 32; y += 7)
        for (int x = 0; x < 32; x += 5)
            EXPECT_NEAR(int(sampleAt(*back, x, y, 1)), int(sampleAt(*rep, x, y, 1)), 12);
}

// Covers the call without arguments, which has to take both code and factor from setCompression.
TEST(TIFFWriter, TIFFRepresentationUsesTheBitmapsOwnCompression) {
    auto rep = gradient(16, 16);
    rep->setCompression(6, 10);
    const auto back = BitmapImageRep::initWithData(rep->TIFFRepresentation());
    ASSERT_TRUE(back);
    int code;
    float factor;
    back->getCompression(&code, &factor);
    EXPECT_EQ(code, 6);
    EXPECT_FLOAT_EQ(factor, 10);
}

// Writing is narrower than reading: files with codes 4, 8 and 32773 are opened in TIFFTest.cpp,
// yet asking for them here gives empty data.
TEST(TIFFWriter, UnknownCompressionGivesNoData) {
    const auto rep = gradient(4, 4);
    for (int code : {0, 2, 4, 7, 8, 32773, -1})
        EXPECT_TRUE(rep->TIFFRepresentationUsingCompression(code, 0).empty()) << code;
}

// Has an independent reader judge the files; the tiffinfo program must be on the path of the
// shell.
TEST(TIFFWriter, TiffinfoReadsOurFilesWithTheRightCompression) {
    ScratchFolder folder;
    const auto rep = gradient(33, 17);
    const struct {
        int code;
        const char* scheme;
    } cases[] = {{1, "Compression Scheme: None"}, {5, "Compression Scheme: LZW"},
                 {6, "Compression Scheme: JPEG"}};
    for (const auto& c : cases) {
        const std::string path = folder.file("c" + std::to_string(c.code) + ".tiff");
        ASSERT_TRUE(writeFileAtomically(path, rep->TIFFRepresentationUsingCompression(c.code, 20)));
        int status;
        // With -D tiffinfo decodes the pixel data as well as the tags, so broken strips are
        // reported too.
        const std::string report = runProgram("tiffinfo -D '" + path + "'", &status);
        EXPECT_EQ(status, 0) << report;
        EXPECT_NE(report.find(c.scheme), std::string::npos) << report;
        EXPECT_NE(report.find("Image Width: 33 Image Length: 17"), std::string::npos) << report;
        // runProgram includes standard error, so libtiff's complaints would be in the report.
        EXPECT_EQ(report.find("Error"), std::string::npos) << report;
        // LZW of 8-bit samples codes the differences along the rows.
        EXPECT_EQ(report.find("Predictor: horizontal differencing") != std::string::npos, c.code == 5) << report;
    }
}

TEST(TIFFDecoder, TruncatedFileGivesNothingAndOneLogLine) {
    const Data whole = gradient(64, 64)->TIFFRepresentationUsingCompression(5, 0);
    // Nothing at all, less than the 8-byte header, a third of the file, and all but its last ten
    // bytes.
    for (size_t length : {size_t(0), size_t(7), whole.size() / 3, whole.size() - 10}) {
        const Data part(whole.begin(), whole.begin() + length);
        // Made anew for each length, so the count below covers one attempt only.
        LogCapture capture;
        EXPECT_FALSE(BitmapImageRep::initWithData(part)) << length;
        EXPECT_EQ(capture.lines().size(), 1u) << length;
    }
}

// A little-endian TIFF header and one directory of SHORT/LONG entries.
Data tinyTIFF(uint32_t wide, uint32_t high, uint16_t samples) {
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    // Tags in ascending order, as TIFF requires. Type 4 is LONG, type 3 SHORT. The picture is one
    // uncompressed strip of 8-bit samples that starts at byte 8 and is said to be 16 bytes long,
    // whatever the dimensions claim.
    const Entry entries[] = {{256, 4, wide}, {257, 4, high}, {258, 3, 8}, {259, 3, 1},
                             {262, 3, samples == 3 ? 2u : 1u}, {273, 4, 8}, {277, 3, samples},
                             {278, 4, high}, {279, 4, 16}};
    // The directory follows the 8-byte header and the 16 bytes of pixels, at offset 24.
    Data d = {'I', 'I', 42, 0, 8 + 16, 0, 0, 0};
    d.resize(8 + 16, 0x55);  // 16 bytes of "pixels"
    // Low byte first, matching the II mark; put32 likewise sends the low half first.
    auto put16 = [&](uint16_t v) { d.push_back(uint8_t(v)), d.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(uint16_t(v)), put16(uint16_t(v >> 16)); };
    put16(uint16_t(std::size(entries)));
    for (const Entry& e : entries) {
        // An entry takes 12 bytes: tag, type, a count of one and a 4-byte value field. A SHORT
        // sits in the first two bytes of that field and zeros fill the rest.
        put16(e.tag), put16(e.type), put32(1);
        if (e.type == 3) put16(uint16_t(e.value)), put16(0);
        else put32(e.value);
    }
    // Zero as the next directory's offset ends the list.
    put32(0);
    return d;
}

TEST(TIFFDecoder, AbsurdDimensionsAreRefusedBeforeAllocating) {
    // The sizes fail in different ways: 4 000 000 000 is beyond a signed 32-bit int in either
    // direction, while 65536 x 16385 has sides that fit but 1 073 807 360 pixels, just over 2^30.
    for (auto [wide, high] : {std::pair<uint32_t, uint32_t>{100000, 100000}, {4000000000u, 3},
                              {3, 4000000000u}, {65536, 16385}}) {
        LogCapture capture;
        EXPECT_FALSE(BitmapImageRep::initWithData(tinyTIFF(wide, high, 3))) << wide << "x" << high;
        EXPECT_EQ(capture.lines().size(), 1u);
    }
}

TEST(TIFFDecoder, MissingPixelDataGivesNothing) {
    // Claims 100 x 100 grey but holds 16 bytes.
    LogCapture capture;
    // The dimensions are modest, so what stops this file is its strip: 16 bytes where 10 000 are
    // needed.
    EXPECT_FALSE(BitmapImageRep::initWithData(tinyTIFF(100, 100, 1)));
    EXPECT_EQ(capture.lines().size(), 1u);
}

}  // namespace

namespace {

// A bitmap of several strips, the last one partial, every sample set.
std::shared_ptr<BitmapImageRep> stripedBitmap(int bits, int samples, bool alpha, bool planar, const std::string& space,
                                              int wide, int high) {
    auto rep = BitmapImageRep::initWithBitmapDataPlanes(nullptr, wide, high, bits, samples, alpha, planar, space, 0, 0);
    uint8_t* planes[5];
    rep->getBitmapDataPlanes(planes);
    for (int p = 0; p < rep->numberOfPlanes(); ++p)
        for (int i = 0; i < rep->bytesPerRow() * high; ++i) planes[p][i] = uint8_t((i / 3 + i / 5000 + p * 7) * 13 / 11);
    return rep;
}

// A failed read is recorded with EXPECT because ASSERT needs a function returning void; the caller
// still gets a value and goes on.
Data fileContents(const std::string& path) {
    Data bytes;
    EXPECT_TRUE(readFileContents(path, &bytes)) << path;
    return bytes;
}

TEST(TIFFWriter, WritingToAFileGivesTheBytesOfTheDataInMemory) {
    ScratchFolder folder;
    LogCapture capture;  // the failures of 1-bit JPEG
    const struct {
        const char* name;
        std::shared_ptr<BitmapImageRep> bitmap;
    } cases[] = {
        {"RGB, 16-row strips", stripedBitmap(8, 3, false, false, NSCalibratedRGBColorSpace, 700, 53)},
        {"1-bit grey", stripedBitmap(1, 1, false, false, NSCalibratedBlackColorSpace, 700, 1500)},
        {"planar RGBA", stripedBitmap(8, 4, true, true, NSCalibratedRGBColorSpace, 700, 205)},
    };
    for (const auto& c : cases)
        for (int compression : {1, 5, 6}) {
            SCOPED_TRACE(std::string(c.name) + ", compression " + std::to_string(compression));
            const Data inMemory = c.bitmap->TIFFRepresentationUsingCompression(compression, 10);
            const std::string path = folder.file("out.tiff");
            // A new AtomicFile for each case; they share one path, so a committed file replaces
            // the previous one.
            AtomicFile file(path);
            ASSERT_TRUE(file.isOpen());
            const bool written = c.bitmap->writeTIFFUsingCompression(file, compression, 10);
            // Stays 0 even when the coding fails, since error() tells of the file and not of the
            // picture.
            EXPECT_EQ(file.error(), 0);
            // libtiff writes no 1-bit JPEG: neither way makes a file.
            EXPECT_EQ(written, !inMemory.empty());
            if (!written) continue;
            ASSERT_TRUE(file.commit());
            // Only meaningful after commit: until then the path still has the earlier contents.
            EXPECT_TRUE(fileContents(path) == inMemory);
        }
}

TEST(TIFFWriter, StripsCodedOnSeveralThreadsGiveTheBytesOfOneThread) {
    LogCapture capture;  // the failures of 1-bit JPEG
    // Different depths, plane layouts and row lengths, each tall enough for a partial last strip.
    const std::shared_ptr<BitmapImageRep> bitmaps[] = {
        stripedBitmap(8, 3, false, false, NSCalibratedRGBColorSpace, 700, 333),
        stripedBitmap(1, 1, false, false, NSCalibratedBlackColorSpace, 700, 3000),
        stripedBitmap(8, 4, true, true, NSCalibratedRGBColorSpace, 700, 205),
        stripedBitmap(8, 1, false, false, NSCalibratedWhiteColorSpace, 3000, 77),
    };
    for (const auto& bitmap : bitmaps)
        for (int compression : {5, 6}) {
            SCOPED_TRACE(std::to_string(bitmap->bitsPerSample()) + " bits, " + std::to_string(bitmap->samplesPerPixel()) +
                         " samples, compression " + std::to_string(compression));
            Data serial;
            {
                // The scope ends before the loop below sets its own thread counts.
                ScopedThreadCount one(1);
                serial = bitmap->TIFFRepresentationUsingCompression(compression, 10);
            }
            for (int threads : {2, 4, 16}) {
                ScopedThreadCount count(threads);
                // For the 1-bit bitmap with JPEG both sides are empty, so the comparison then says
                // only that the failure is the same.
                EXPECT_TRUE(bitmap->TIFFRepresentationUsingCompression(compression, 10) == serial) << threads << " threads";
            }
        }
}

TEST(TIFFWriter, UncompressedStripsWrittenFromTheBitmapEqualStripsCopiedOut) {
    // Rows without padding are written from the bitmap's memory; padded rows are copied out
    // first. The files are the same.
    for (auto [bits, samples] : {std::pair{8, 3}, {1, 1}, {8, 1}}) {
        const int w = 700, h = 53;
        auto tight = stripedBitmap(bits, samples, false, false,
                                   samples == 3 ? NSCalibratedRGBColorSpace : NSCalibratedWhiteColorSpace, w, h);
        // Five spare bytes a row: 2100 becomes 2105 for RGB, and 88 becomes 93 for 700 pixels of 1
        // bit.
        auto padded = BitmapImageRep::initWithBitmapDataPlanes(nullptr, w, h, bits, samples, false, false,
                                                               tight->colorSpaceName(), tight->bytesPerRow() + 5, 0);
        // Copied row by row because the two bitmaps have different row lengths.
        for (int y = 0; y < h; ++y)
            memcpy(padded->bitmapData() + y * padded->bytesPerRow(), tight->bitmapData() + y * tight->bytesPerRow(),
                   size_t(tight->bytesPerRow()));
        EXPECT_TRUE(tight->TIFFRepresentationUsingCompression(1, 0) == padded->TIFFRepresentationUsingCompression(1, 0))
            << bits << " bits, " << samples << " samples";
    }
}

TEST(TIFFWriter, AFileThatCannotBeWrittenIsToldApartAndLeavesTheOldOne) {
    ScratchFolder folder;
    const std::string path = folder.file("out.tiff");
    ASSERT_TRUE(writeFileAtomically(path, Data{'o', 'l', 'd'}));
    // Uncompressed this takes 700 * 53 * 3 = 111 300 bytes, well past the limit set below.
    auto bitmap = stripedBitmap(8, 3, false, false, NSCalibratedRGBColorSpace, 700, 53);
    // Files may grow to 20 000 bytes, the signal that would end the process ignored.
    struct rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered; a lowered hard limit could not be raised again without
    // privileges.
    struct rlimit small = saved;
    small.rlim_cur = 20000;
    // Must come before the limit: by default SIGXFSZ ends the process, but when it is ignored the
    // write fails with EFBIG.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture capture;
    {
        // The inner scope destroys the file object before the folder's contents are counted.
        AtomicFile file(path);
        EXPECT_FALSE(bitmap->writeTIFFUsingCompression(file, 1, 0));
        EXPECT_EQ(file.error(), EFBIG);
        EXPECT_FALSE(file.commit());
    }
    // Limit and signal handling belong to the whole process, so they are put back before the
    // checks below and before other tests run.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(capture.lines().empty()) << "the caller reports the failure";
    EXPECT_EQ(fileContents(path), (Data{'o', 'l', 'd'}));
    // The one entry left is out.tiff itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file stays";
}

}  // namespace
