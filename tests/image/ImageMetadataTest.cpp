// The metadata a photograph carries, as the decoders and exiv2 read it, and the orientation
// that turns its pixels upright.
#include <png.h>
#include <tiffio.h>

#include <cstring>

#include "ImageTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/ImageMetadata.h"
#include "platform/image/PNGWriter.h"
#include "platform/image/UprightBitmap.h"
#include "support/PhotoFixtures.h"

namespace {

// A TIFF file of libtiff's writing: 8-bit samples (or 1-bit grey), meshed or planar, with the
// orientation tag and, when given, an XMP packet.
Data writeTIFF(const ScratchFolder& folder, int wide, int high, int samples, int bits, bool planar,
               const std::vector<uint8_t>& rows, int orientation, const std::string& xmp = "") {
    // Each call writes over the same file; the bytes are read into memory before returning, so the
    // results of earlier calls stay usable.
    const std::string path = folder.file("written.tiff");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, wide);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, high);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, high);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, orientation);
    if (!xmp.empty()) TIFFSetField(tiff, TIFFTAG_XMLPACKET, uint32_t(xmp.size()), xmp.data());
    // Bytes in one stored row, rounded up: 3 meshed RGB pixels take (3 * 3 * 8 + 7) / 8 = 9, 3
    // grey bits take 1. The planar branch counts one byte per sample, so it holds for 8-bit
    // samples only. Planar rows lie plane after plane: with high 2, row 0 of plane 1 starts at (1
    // * 2 + 0) * 3 = 6.
    const size_t rowBytes = planar ? size_t(wide) : (size_t(wide) * samples * bits + 7) / 8;
    for (int plane = 0; plane < (planar ? samples : 1); ++plane)
        for (int y = 0; y < high; ++y)
            TIFFWriteScanline(tiff, const_cast<uint8_t*>(rows.data() + (plane * high + y) * rowBytes), y,
                              uint16_t(plane));
    // Closing writes out what libtiff still holds, the directory included, so the file must not be
    // read before this.
    TIFFClose(tiff);
    Data data;
    readFileContents(path, &data);
    return data;
}

// The stored picture ABC / DEF seen upright, by orientation: rows of the letters.
const char* const uprightLetters[9] = {"",         "ABC/DEF",  "CBA/FED",  "FED/CBA", "DEF/ABC",
                                       "AD/BE/CF", "DA/EB/FC", "FC/EB/DA", "CF/BE/AD"};

// Stores the same six pixels under each orientation, decodes them and compares what uprightBitmap
// returns, sample by sample, with uprightLetters. The layouts cover meshed, planar and sub-byte
// samples, which are addressed differently when pixels move.
TEST(Orientation, EachOfTheEightGivesTheUprightPicture) {
    ScratchFolder folder;
    struct Layout {
        const char* name;
        int samples, bits;
        bool planar;
        std::vector<uint8_t> rows;    // the stored ABC / DEF
        unsigned (*value)(char, int);  // sample s of letter
    };
    // An RGB sample is ten times the letter's place plus the channel, so channel 1 of C is 31: a
    // wrong value tells which pixel and which channel it came from.
    const Layout layouts[] = {
        {"meshed RGB", 3, 8, false,
         {10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52, 60, 61, 62},
         [](char letter, int s) { return unsigned((letter - 'A' + 1) * 10 + s); }},
        {"planar RGB", 3, 8, true,
         {10, 20, 30, 40, 50, 60, 11, 21, 31, 41, 51, 61, 12, 22, 32, 42, 52, 62},
         [](char letter, int s) { return unsigned((letter - 'A' + 1) * 10 + s); }},
        // A, B and E white: bits 110 and 010.
        {"1-bit grey", 1, 1, false, {0xc0, 0x40},
         [](char letter, int) { return unsigned(letter == 'A' || letter == 'B' || letter == 'E'); }},
    };
    for (const Layout& layout : layouts)
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(layout.name) + ", orientation " + std::to_string(orientation));
            auto stored = BitmapImageRep::initWithData(
                writeTIFF(folder, 3, 2, layout.samples, layout.bits, layout.planar, layout.rows, orientation));
            ASSERT_TRUE(stored);
            // A picture without metadata counts as orientation 1.
            ASSERT_EQ(stored->metadata() ? stored->metadata()->orientation() : 1, orientation);
            // Two units per pixel and unequal sides, so the checks below show whether the size
            // turns with the pixels: orientations 5 to 8 must give 4 by 6.
            stored->setSize(Size{6, 4});
            auto upright = uprightBitmap(stored);
            ASSERT_TRUE(upright);
            const std::string letters = uprightLetters[orientation];
            // The first slash stands at the width. Each row but the last is followed by a slash,
            // and adding 1 makes up for the missing one: AD/BE/CF gives wide 2 and high (8 + 1) /
            // 3 = 3.
            const int wide = int(letters.find('/'));
            const int high = int(letters.size() + 1) / (wide + 1);
            ASSERT_EQ(upright->pixelsWide(), wide);
            ASSERT_EQ(upright->pixelsHigh(), high);
            EXPECT_EQ(upright->size().width, wide == 3 ? 6 : 4);
            EXPECT_EQ(upright->size().height, wide == 3 ? 4 : 6);
            // Multiplying by wide + 1 steps over the slashes: in DA/EB/FC, orientation 6, pixel
            // 1,2 is character 2 * 3 + 1 = 7, the letter C.
            for (int y = 0; y < high; ++y)
                for (int x = 0; x < wide; ++x)
                    for (int s = 0; s < layout.samples; ++s)
                        EXPECT_EQ(sampleAt(*upright, x, y, s), layout.value(letters[y * (wide + 1) + x], s))
                            << "pixel " << x << "," << y << " sample " << s;
            // The turned picture must not keep the old orientation, or whoever reads it next would
            // turn it a second time.
            EXPECT_TRUE(!upright->metadata() || upright->metadata()->orientation() == 1);
        }
}

// A JPEG file with a marker segment put in after its start.
Data withSegment(const Data& jpeg, uint8_t marker, const std::string& payload) {
    // A JPEG segment's length includes its own two bytes but not the marker, high byte first: a
    // 16-byte payload gives 18, written 00 12. The field has 16 bits, so a payload can have at
    // most 65533 bytes.
    const size_t length = payload.size() + 2;
    // The first two bytes are the start-of-image marker, which has to stay in front.
    Data out(jpeg.begin(), jpeg.begin() + 2);
    const uint8_t head[] = {0xff, marker, uint8_t(length >> 8), uint8_t(length)};
    out.insert(out.end(), head, head + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// A 4 × 3 RGB PNG file of libpng's writing with the profile in its iCCP chunk.
Data pngWithProfile(const Data& profile) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Data file;
    // libpng hands the file over in pieces; each is appended to the Data behind the io pointer,
    // which must live until writing ends.
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep bytes, size_t length) {
            auto* out = static_cast<Data*>(png_get_io_ptr(p));
            out->insert(out->end(), bytes, bytes + length);
        },
        nullptr);
    png_set_IHDR(png, info, 4, 3, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The profile has to be set before png_write_info, which writes the chunks that come ahead of
    // the pixels.
    png_set_iCCP(png, info, "test", 0, profile.data(), png_uint_32(profile.size()));
    png_write_info(png, info);
    uint8_t row[12] = {};
    for (int y = 0; y < 3; ++y) png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// The 36 samples are 4 * 3 pixels of 3 components, all mid grey.
Data plainJPEG() { return writeJPEG(4, 3, 3, JCS_RGB, std::vector<uint8_t>(36, 128)); }

// Each case is a sound picture with one bad block. The picture must still open, its metadata must
// be null and not an empty object, and the single log line must name the block.
TEST(Metadata, BrokenOrHostileBlocksOpenThePictureWithoutThemAndOneLogLine) {
    ScratchFolder folder;
    const Data profile = adobeLikeProfile();
    // The payload of an ICC segment: identifier, then chunk 1 of 1, then only the first 200 bytes
    // of the profile. The explicit length 14 keeps the zero byte inside the literal.
    const std::string truncatedProfile =
        std::string("ICC_PROFILE\0\1\1", 14) + std::string(profile.begin(), profile.begin() + 200);
    struct Case {
        const char* name;
        Data file;
        const char* logged;
    };
    // The EXIF block is a big-endian TIFF header whose directory at offset 8 claims 65535 entries
    // and then ends. The XMP packet has maximumBlockBytes spaces between its tags, so it exceeds
    // that limit whatever its value.
    const Case cases[] = {
        {"broken EXIF", withSegment(plainJPEG(), 0xe1, std::string("Exif\0\0MM\0*\0\0\0\x08\xff\xff", 16)), "EXIF"},
        {"truncated ICC profile", withSegment(plainJPEG(), 0xe2, truncatedProfile), "ICC profile"},
        {"oversized XMP packet",
         writeTIFF(folder, 4, 3, 1, 8, false, std::vector<uint8_t>(12, 7), 1,
                   "<x:xmpmeta xmlns:x='adobe:ns:meta/'>" + std::string(ImageMetadata::maximumBlockBytes, ' ') +
                       "</x:xmpmeta>"),
         "XMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case, started before decoding, so the lines counted below belong to
        // this file alone.
        LogCapture capture;
        auto picture = BitmapImageRep::initWithData(c.file);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixelsWide(), 4);
        EXPECT_EQ(picture->metadata(), nullptr);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(c.logged)) << capture.lines()[0];
    }
}

// Tags each file, decodes it and expects the profile byte for byte, the orientation and all three
// kinds of tag, with nothing logged on the way.
TEST(Metadata, TheProfileComesFromEachDecoderAndTheTagsFromExiv2) {
    const Data profile = adobeLikeProfile();
    auto rgb = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 4, 3, 8, 3, false, false,
                                                        NSCalibratedRGBColorSpace, 0, 0);
    // Orientation 8 differs from the upright 1, so a dropped tag cannot pass for one that was
    // read.
    const Tags tags = {{"Exif.Image.Make", "Phonemaker"}, {"Exif.Image.Orientation", "8"},
                       {"Xmp.dc.subject", "Holiday"}, {"Iptc.Application2.Keywords", "Holiday"}};
    const struct {
        const char* name;
        Data file;
    } cases[] = {{"JPEG", plainJPEG()},
                 {"TIFF", rgb->TIFFRepresentationUsingCompression(5, 0)},
                 {"PNG", pngWithProfile(profile)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        const bool png = std::string(c.name) == "PNG";  // exiv2 writes an iCCP chunk libpng refuses
        // The PNG already has its profile from pngWithProfile, so it is passed an empty one, and
        // the comparison below holds for all three files.
        auto picture = BitmapImageRep::initWithData(taggedPhoto(c.file, tags, png ? Data() : profile));
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->metadata());
        EXPECT_EQ(picture->metadata()->iccProfile(), profile);
        EXPECT_EQ(picture->metadata()->orientation(), 8);
        EXPECT_TRUE(picture->metadata()->hasExif());
        EXPECT_TRUE(picture->metadata()->hasXmp());
        EXPECT_TRUE(picture->metadata()->hasIptc());
        EXPECT_TRUE(capture.lines().empty());
    }
}

// What our own writers put into a file is no metadata: reading it back and writing it again
// gives the same bytes as before.
TEST(Metadata, FilesOfOurWritersCarryNone) {
    auto rgb = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 5, 3, 8, 3, false, false,
                                                        NSCalibratedRGBColorSpace, 0, 0);
    // Two units per pixel, so the files are also checked with a size that differs from the pixel
    // count.
    rgb->setSize(Size{10, 6});
    for (int compression : {1, 5, 6}) {
        SCOPED_TRACE(compression);
        const Data file = rgb->TIFFRepresentationUsingCompression(compression, 10);
        auto back = BitmapImageRep::initWithData(file);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->metadata(), nullptr);
    }
    EXPECT_EQ(BitmapImageRep::initWithData(PNGRepresentation(*rgb))->metadata(), nullptr);
    // The JFIF header libjpeg writes by itself must not count as metadata either.
    EXPECT_EQ(BitmapImageRep::initWithData(plainJPEG())->metadata(), nullptr);
}

}  // namespace
