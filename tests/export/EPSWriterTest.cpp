/*
 * Checks the EPS and DCS writers at three depths: the exact text for tiny bitmaps, the data part
 * decoded back to samples, and the whole file rendered by Ghostscript. The expected samples come
 * from expectedSamples, which computes them from the bitmap apart from the writers. JPEG data is
 * compared both byte for byte with the JFIF writer's file and, once rendered, within a tolerance.
 * The decoding and rendering tests need the gs program.
 */
#include "export/DCSWriter.h"
#include "export/EPSWriter.h"
#include "export/JPEGOutput.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

#include "tests/export/ExportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Makes an 8-bit interleaved RGB bitmap from a list of samples. They are stored one after another
// with no regard to the row stride, which suits the one-row bitmaps the tests make with it.
std::shared_ptr<BitmapImageRep> rgbBitmap(int w, int h, std::initializer_list<int> samples) {
    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(nullptr, w, h, 8, 3, false, false,
                                                           NSDeviceRGBColorSpace, 0, 0);
    int i = 0;
    for (int v : samples) bitmap->bitmapData()[i++] = static_cast<uint8_t>(v);
    return bitmap;
}

// The opening lines the writers share for a bitmap of 2 by 1 pixels whose size in points is the
// same.
const std::string header2x1 =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%Creator: ZAVEviru V1.0\n"
    "%%BoundingBox: 0 0 2.000000 1.000000\n";

// The data part of a Level 2 file: from the line after "colorimage" and its empty line.
Data dataPart(const Data& eps) {
    std::string text = bytesText(eps);
    // The search string is 12 characters long, hence the 12 added below. The first match is the
    // operator in the program text, because the data comes after it. A file without the operator
    // gives empty data.
    size_t at = text.find("colorimage\n\n");
    return at == std::string::npos ? Data{} : textBytes(text.substr(at + 12));
}

// Decodes an ASCII85 data part (with its "~>") through Ghostscript.
Data decodeASCII85(const Data& data, const char* more = "") {
    Data program = textBytes(decodeProgram(std::string("/ASCII85Decode filter ") + more));
    // The data has to follow the program's last line directly, since the program reads its input
    // from the file it is itself running from.
    program.insert(program.end(), data.begin(), data.end());
    return ghostscriptDecode(program);
}

}  // namespace

TEST(EPSWriter, Level1TextOfATinyBitmap) {
    auto bitmap = rgbBitmap(2, 1, {0x00, 0x7F, 0xFF, 0x12, 0xAB, 0xC0});
    // The line buffer holds one row: 2 pixels of 3 samples are 6 bytes. The matrix has a negative
    // y scale and an offset of the pixel height because the rows are stored from the top down
    // while PostScript's y runs upwards.
    EXPECT_EQ(bytesText(writeLevel1EPS(*bitmap)), header2x1 +
                                                      "\n/linebuffer 6 string def\n"
                                                      "2 1 8 [ 1.000000 0 0 -1.000000 0 1]\n"
                                                      "{ currentfile linebuffer readhexstring pop } bind\n"
                                                      "false 3 colorimage\n\n"
                                                      "007FFF12ABC0\n");
}

TEST(EPSWriter, Level2TextsOfATinyBitmap) {
    // Five equal bytes and a different one give both kinds of run. FC (252) repeats the next byte
    // 257 − 252 = 5 times, 00 copies one byte as it is, and 80 ends the data.
    auto bitmap = rgbBitmap(2, 1, {0x41, 0x41, 0x41, 0x41, 0x41, 0x42});
    const std::string program = header2x1 + "\n2 1 8 [ 1.000000 0 0 -1.000000 0 1]\n"
                                            "currentfile /ASCII85Decode filter\n";
    // Run length: FC 41 00 42 80 in ASCII85.
    EXPECT_EQ(bytesText(writeEPSRunlength(*bitmap, true)),
              program + "/RunLengthDecode filter\nfalse 3 colorimage\n\n" + "r':<LJ,~>\n");
    // Without run length the six samples are encoded directly: four bytes make five characters,
    // and the remaining two make three before the end mark.
    EXPECT_EQ(bytesText(writeEPSRunlength(*bitmap, false)),
              program + "false 3 colorimage\n\n" + "5s[e&5sb~>\n");
    std::string dct = bytesText(writeEPSJpgQFactor(*bitmap, 75));
    EXPECT_EQ(dct.substr(0, program.size()), program);
    // The expected text is 91 characters long. Only the program is compared here, not the JPEG
    // data behind it.
    EXPECT_EQ(dct.substr(program.size(), 91),
              "1 dict begin\n\t/ColorTransform 1 def\n\tcurrentdict\nend\n/DCTDecode filter\n"
              "false 3 colorimage\n\n");
}

TEST(EPSWriter, ComponentsAndColorTransformFollowTheColourSpace) {
    struct Case {
        const char* name;
        int samplesPerPixel;
        bool hasAlpha;
        const std::string& space;
        // Colour samples per pixel in the output; alpha is not written, so it is not counted.
        int components;
        // 1 where the JPEG data is stored as luminance and chrominance, which is the RGB case
        // here; grey and CMYK have 0.
        int colorTransform;
    };
    const Case cases[] = {
        {"grey", 1, false, NSCalibratedWhiteColorSpace, 1, 0},
        {"grey alpha", 2, true, NSDeviceWhiteColorSpace, 1, 0},
        {"black grey", 1, false, NSDeviceBlackColorSpace, 1, 0},
        {"rgb", 3, false, NSCalibratedRGBColorSpace, 3, 1},
        {"rgb alpha", 4, true, NSDeviceRGBColorSpace, 3, 1},
        {"cmyk", 4, false, NSDeviceCMYKColorSpace, 4, 0},
        {"cmyk alpha", 5, true, NSDeviceCMYKColorSpace, 4, 0},
    };
    for (const Case& c : cases) {
        auto bitmap = patternBitmap(5, 3, 8, c.samplesPerPixel, c.hasAlpha, false, c.space);
        std::string colorimage = "false " + std::to_string(c.components) + " colorimage\n\n";
        std::string level1 = bytesText(writeLevel1EPS(*bitmap));
        EXPECT_NE(level1.find(colorimage), std::string::npos) << c.name;
        // The buffer holds one row of the 5 pixel wide bitmap, so RGB needs 15 bytes and CMYK 20.
        EXPECT_NE(level1.find("/linebuffer " + std::to_string(5 * c.components) + " string def"),
                  std::string::npos) << c.name;
        std::string hex = level1.substr(level1.find(colorimage) + colorimage.size());
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF\n"), std::string::npos) << c.name;
        // Line breaks are taken off before counting, as they depend on the line length. What
        // remains is two digits per byte: for RGB 5 · 3 · 3 · 2 = 90.
        EXPECT_EQ(hex.size() - std::count(hex.begin(), hex.end(), '\n'), 5u * 3 * c.components * 2)
            << c.name;
        std::string dct = bytesText(writeEPSJpgQFactor(*bitmap, 75));
        EXPECT_NE(dct.find("/ColorTransform " + std::to_string(c.colorTransform) + " def"), std::string::npos)
            << c.name;
        EXPECT_NE(dct.find(colorimage), std::string::npos) << c.name;
    }
}

TEST(EPSWriter, Level1EndsWithAnEmptyLineWhenTheLastHexLineIsFull) {
    // 12 pixels of 3 samples make 72 hex digits, exactly one full line. The full line gets its own
    // break and the data another, which gives the two extra characters and the empty line.
    auto bitmap = patternBitmap(12, 1, 8, 3, false, false, NSDeviceRGBColorSpace);  // 36 bytes
    std::string text = bytesText(writeLevel1EPS(*bitmap));
    size_t data = text.find("colorimage\n\n") + 12;
    EXPECT_EQ(text.size() - data, 72u + 2);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

TEST(EPSWriter, BoundingBoxAndMatrixUseTheSizeInPoints) {
    auto bitmap = patternBitmap(4, 6, 8, 1, false, false, NSCalibratedWhiteColorSpace);
    bitmap->setSize(Size{2, 3});  // 144 dpi
    std::string text = bytesText(writeEPSRunlength(*bitmap, true));
    EXPECT_NE(text.find("%%BoundingBox: 0 0 2.000000 3.000000\n"), std::string::npos);
    // The scale is pixels per point: 4 / 2 and 6 / 3 both give 2. The offset is the height in
    // pixels, 6, not the 3 points of the bounding box.
    EXPECT_NE(text.find("\n4 6 8 [ 2.000000 0 0 -2.000000 0 6]\n"), std::string::npos);
}

TEST(EPSWriter, ASCII85AloneCarriesTheRawSamples) {
    auto bitmap = patternBitmap(300, 4, 8, 4, true, false, NSDeviceRGBColorSpace);
    Data eps = writeEPSRunlength(*bitmap, false);
    EXPECT_EQ(bytesText(eps).find("/RunLengthDecode filter\n"), std::string::npos);
    // Alpha is absent from the decoded data: the expected samples are the three colours with the
    // alpha divided out.
    EXPECT_EQ(decodeASCII85(dataPart(eps)), expectedSamples(*bitmap).samples);
}

// Every variant rendered by Ghostscript gives back the source pixels: exactly for the lossless
// encodings, within JPEG error for DCT. Rows of 300 pixels go out in two pieces.
TEST(EPSWriter, GhostscriptRendersTheSourcePixels) {
    struct Layout {
        const char* name;
        int bitsPerSample, samplesPerPixel;
        bool hasAlpha, isPlanar;
        const std::string& space;
        // The Ghostscript output device. CMYK needs one that keeps four channels; the other one
        // gives RGB, for grey pictures too.
        const char* device;
    };
    const Layout layouts[] = {
        {"grey 8", 8, 1, false, false, NSCalibratedWhiteColorSpace, "ppmraw"},
        {"black grey 1", 1, 1, false, false, NSDeviceBlackColorSpace, "ppmraw"},
        {"grey 4 alpha planar", 4, 2, true, true, NSDeviceWhiteColorSpace, "ppmraw"},
        {"rgb 8", 8, 3, false, false, NSDeviceRGBColorSpace, "ppmraw"},
        {"rgb 8 alpha", 8, 4, true, false, NSCalibratedRGBColorSpace, "ppmraw"},
        {"rgb 2 planar", 2, 3, false, true, NSDeviceRGBColorSpace, "ppmraw"},
        {"cmyk 8", 8, 4, false, false, NSDeviceCMYKColorSpace, "pamcmyk32"},
        {"cmyk 8 alpha planar", 8, 5, true, true, NSDeviceCMYKColorSpace, "pamcmyk32"},
    };
    for (const Layout& l : layouts) {
        auto bitmap = patternBitmap(300, 7, l.bitsPerSample, l.samplesPerPixel, l.hasAlpha, l.isPlanar, l.space);
        ASSERT_TRUE(bitmap) << l.name;
        // Grey is widened to three equal channels to match what the RGB device returns.
        Raster expected = asRGB(expectedSamples(*bitmap));
        // A failed rendering or a wrong size counts as a difference of 256, so 0 also proves that
        // Ghostscript ran and gave a picture of the right size.
        EXPECT_EQ(largestDifference(renderEPS(writeLevel1EPS(*bitmap), l.device), expected), 0)
            << l.name << " level 1";
        EXPECT_EQ(largestDifference(renderEPS(writeEPSRunlength(*bitmap, true), l.device), expected), 0)
            << l.name << " run length";
        EXPECT_EQ(largestDifference(renderEPS(writeEPSRunlength(*bitmap, false), l.device), expected), 0)
            << l.name << " ascii85";
        EXPECT_EQ(largestDifference(renderEPS(writeMainDCSNamed(*bitmap, "plates"), l.device), expected), 0)
            << l.name << " dcs";
    }
}

TEST(EPSWriter, DCTDataIsTheJFIFFile) {
    for (const std::string* space : {&NSDeviceRGBColorSpace, &NSDeviceCMYKColorSpace}) {
        int samples = *space == NSDeviceCMYKColorSpace ? 4 : 3;
        auto bitmap = smoothBitmap(70, 45, samples, false, *space);
        Data jfif = writeJFIFJpgQFactor(*bitmap, 75);
        // Failed decoding gives empty data too, so without this check two failures would compare
        // as equal.
        ASSERT_FALSE(jfif.empty());
        // Just the ASCII85 layer is removed, so the bytes compared are the compressed file itself
        // and no JPEG tolerance is needed.
        EXPECT_EQ(decodeASCII85(dataPart(writeEPSJpgQFactor(*bitmap, 75))), jfif) << *space;
    }
}

TEST(EPSWriter, GhostscriptRendersDCTWithinJPEGError) {
    struct Case {
        const char* name;
        int samplesPerPixel;
        bool hasAlpha;
        const std::string& space;
        const char* device;
    };
    const Case cases[] = {
        {"grey", 1, false, NSDeviceWhiteColorSpace, "ppmraw"},
        {"rgb", 3, false, NSDeviceRGBColorSpace, "ppmraw"},
        {"rgb alpha", 4, true, NSDeviceRGBColorSpace, "ppmraw"},
        {"cmyk", 4, false, NSDeviceCMYKColorSpace, "pamcmyk32"},
    };
    for (const Case& c : cases) {
        // Gentle gradients keep the JPEG error small; the busy pattern of the lossless tests would
        // lose far more.
        auto bitmap = smoothBitmap(70, 45, c.samplesPerPixel, c.hasAlpha, c.space);
        Raster rendered = renderEPS(writeEPSJpgQFactor(*bitmap, 75), c.device);
        EXPECT_LE(largestDifference(rendered, asRGB(expectedSamples(*bitmap))), jpegTolerance) << c.name;
    }
}

TEST(DCSWriter, HeaderNamesTheColoursAndPlates) {
    auto bitmap = rgbBitmap(2, 1, {1, 2, 3, 4, 5, 6});
    std::string text = bytesText(writeMainDCSNamed(*bitmap, "my picture/x"));
    // The comparison stops before the first "currentfile", so it covers the comments and the
    // image's size and matrix. The space and the slash in the name are kept in the plate names.
    EXPECT_EQ(text.substr(0, text.find("currentfile")),
              header2x1 +
                  "%%DocumentProcessColors: Cyan Magenta Yellow Black\n"
                  "%%CyanPlate: my picture/x.C\n"
                  "%%MagentaPlate: my picture/x.M\n"
                  "%%YellowPlate: my picture/x.Y\n"
                  "%%BlackPlate: my picture/x.K\n"
                  "2 1 8 [ 1.000000 0 0 -1.000000 0 1]\n");
    EXPECT_NE(text.find("currentfile /ASCII85Decode filter\nfalse 3 colorimage\n\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), "~>\n");
}

TEST(DCSWriter, ALineBreakInTheNameCannotEndTheComment) {
    auto bitmap = rgbBitmap(2, 1, {1, 2, 3, 4, 5, 6});
    std::string text = bytesText(writeMainDCSNamed(*bitmap, "a\nquit\r%"));
    // Line feed and carriage return both become underscores, while the percent sign stays. A break
    // left in the name would end the comment, and "quit" would then be run as PostScript.
    EXPECT_NE(text.find("%%CyanPlate: a_quit_%.C\n"), std::string::npos);
    EXPECT_EQ(text.find("\nquit"), std::string::npos);
}

TEST(DCSWriter, CompositeIsTheRawSamples) {
    auto bitmap = patternBitmap(260, 3, 8, 4, false, false, NSDeviceCMYKColorSpace);
    Data dcs = writeMainDCSNamed(*bitmap, "p");
    EXPECT_NE(bytesText(dcs).find("false 4 colorimage\n\n"), std::string::npos);
    // 260 pixels of 4 samples give rows of 1040 bytes, and the decoded data must join them without
    // gaps or padding.
    EXPECT_EQ(decodeASCII85(dataPart(dcs)), expectedSamples(*bitmap).samples);
}

TEST(EPSWriter, BitmapWhoseSamplesDoNotFitItsColourSpaceGivesNoData) {
    // An RGB bitmap of one sample per pixel would be read past its memory.
    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 4, 4, 8, 1, false, false,
                                                           NSDeviceRGBColorSpace, 0, 0);
    // The bitmap itself is created despite the mismatch, so it falls to the writers to notice it.
    // They answer with empty data.
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(writeLevel1EPS(*bitmap).empty());
    EXPECT_TRUE(writeEPSRunlength(*bitmap, true).empty());
    EXPECT_TRUE(writeEPSJpgQFactor(*bitmap, 75).empty());
    EXPECT_TRUE(writeMainDCSNamed(*bitmap, "p").empty());
    EXPECT_TRUE(writeJFIFJpgQFactor(*bitmap, 75).empty());
}
