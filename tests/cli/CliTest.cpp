// clarivo-cli run as a child process, its output files judged by libtiff's tiffinfo.
#include <cmath>

#include "cli/CliFixture.h"
#include "support/ReadOnlyFolder.h"
#include "engine/CompactBitmap.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

// Checks the info and export commands, from what they print to the files they leave. Pictures are
// built in memory, written to the test's folder and handed to a child process; its results are
// then read back with tiffinfo or CompactBitmap. Refused arguments must give status 2 and the
// usage text, while a file that cannot be read or written must give status 1 and a single line. In
// both cases the folder must stay as it was.
class Cli : public CliFixture {};

// A smooth 40 × 30 RGB picture, 144 pixels per inch (20 × 15 points).
std::shared_ptr<CompactBitmap> gradient() {
    auto store = CompactBitmap::initWithPixelSize(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t* p = store->bitmapData() + y * store->bytesPerRow() + 3 * x;
            // No channel wraps: red ends at 39 × 6 = 234, green at 29 × 8 = 232, and blue stays
            // between 91 and 159. A wrap would make a hard edge, which JPEG reproduces poorly.
            p[0] = uint8_t(x * 6);
            p[1] = uint8_t(y * 8);
            p[2] = uint8_t(120 + x - y);
        }
    // The size in points is half the size in pixels, so a mix-up of the two shows in what info
    // prints and in the frame read back.
    store->setFrame(Rect(0, 0, 20, 15));
    return store;
}

// A 3 × 2 picture with 8 bits per sample in the given layout, for files that a CompactBitmap,
// which is RGB, does not produce.
Data bitmapTIFF(int spp, bool alpha, const std::string& space, int compression) {
    auto bitmap =
        BitmapImageRep::initWithBitmapDataPlanes(nullptr, 3, 2, 8, spp, alpha, false, space, 0, 0);
    // The picture owns its memory, as no planes are passed in, and the row length is asked back
    // from it because 0 was given above. The pattern wraps modulo 256.
    for (int i = 0; i < 2 * bitmap->bytesPerRow(); ++i) bitmap->bitmapData()[i] = uint8_t(i * 13);
    return bitmap->TIFFRepresentationUsingCompression(compression, 0);
}

TEST_F(Cli, InfoPrintsTheLayoutOfTheFile) {
    struct Case {
        const char* name;
        Data file;
        const char* expected;
    };
    const Case cases[] = {
        {"rgb.tiff", gradient()->TIFFRepresentationUsingCompression(5, 0),
         "pixelsWide: 40\npixelsHigh: 30\nwidth: 20\nheight: 15\n"
         "colorSpace: NSCalibratedRGBColorSpace\nbitsPerSample: 8\nsamplesPerPixel: 3\n"
         "hasAlpha: NO\nisPlanar: NO\ncompression: 5\nfactor: 0\norientation: 1\n"},
        {"grey.tiff", bitmapTIFF(2, true, NSCalibratedWhiteColorSpace, 1),
         "pixelsWide: 3\npixelsHigh: 2\nwidth: 3\nheight: 2\n"
         "colorSpace: NSCalibratedWhiteColorSpace\nbitsPerSample: 8\nsamplesPerPixel: 2\n"
         "hasAlpha: YES\nisPlanar: NO\ncompression: 1\nfactor: 0\norientation: 1\n"},
        {"jpeg.tiff", gradient()->TIFFRepresentationUsingCompression(6, 10),
         "pixelsWide: 40\npixelsHigh: 30\nwidth: 20\nheight: 15\n"
         "colorSpace: NSCalibratedRGBColorSpace\nbitsPerSample: 8\nsamplesPerPixel: 3\n"
         "hasAlpha: NO\nisPlanar: NO\ncompression: 6\nfactor: 10\norientation: 1\n"},
    };
    for (const Case& c : cases) {
        // Empty data means that encoding failed, which would otherwise look like a fault of info.
        ASSERT_FALSE(c.file.empty()) << c.name;
        Outcome r = cli({"info", write(c.name, c.file)});
        EXPECT_EQ(r.status, 0) << c.name << r.err;
        // The whole text is compared, so the order of the lines and their spelling are part of
        // what is fixed. The JPEG case also shows that its factor of 10 can be read back from the
        // file.
        EXPECT_EQ(r.out, c.expected) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

TEST_F(Cli, ExportWritesTheTIFFThatTiffinfoReads) {
    auto source = gradient();
    std::string in = write("in.tiff", source->TIFFRepresentationUsingCompression(1, 0));
    struct Case {
        const char* type;
        const char* scheme;
        int tolerance;
    };
    // The tolerance is the largest difference allowed in one sample. Uncompressed and LZW files
    // must give back the exact samples; JPEG is lossy and may be off by up to 12.
    const Case cases[] = {{"0", "Compression Scheme: None", 0},
                          {"1", "Compression Scheme: LZW", 0},
                          {"2", "Compression Scheme: JPEG", 12}};
    for (const Case& c : cases) {
        std::string out = path(std::string("out") + c.type + ".tiff");
        Outcome r = cli({"export", "--type", c.type, in, out});
        ASSERT_EQ(r.status, 0) << c.type << r.err;
        EXPECT_EQ(r.out + r.err, "");

        Outcome info = run("tiffinfo", {out});
        ASSERT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find(c.scheme), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("Image Width: 40 Image Length: 30"), std::string::npos) << info.out;

        auto back = CompactBitmap::initWithContentsOfFile(out);
        ASSERT_NE(back, nullptr);
        // Equal frames mean that the resolution survived too: 40 × 30 pixels still measure 20 × 15
        // points.
        EXPECT_EQ(back->frame(), source->frame());
        int worst = 0;
        for (int y = 0; y < 30; ++y)
            for (int i = 0; i < 120; ++i) {
                // A row has 40 × 3 = 120 samples. One offset serves both pictures, as they have
                // the same width and so the same row length.
                int k = y * source->bytesPerRow() + i;
                worst = std::max(worst, std::abs(back->bitmapData()[k] - source->bitmapData()[k]));
            }
        EXPECT_LE(worst, c.tolerance) << "type " << c.type;
    }
}

TEST_F(Cli, ExportOfAGreyPictureIsRGB) {
    // The source has one sample per pixel in a black colour space, so the three samples reported
    // by tiffinfo can only come from a conversion.
    std::string in = write("grey.tiff", bitmapTIFF(1, false, NSCalibratedBlackColorSpace, 5));
    std::string out = path("out.tiff");
    ASSERT_EQ(cli({"export", "--type", "1", in, out}).status, 0);
    Outcome info = run("tiffinfo", {out});
    EXPECT_NE(info.out.find("Samples/Pixel: 3"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("RGB color"), std::string::npos) << info.out;
}

TEST_F(Cli, BadArgumentsExitWithUsageAndWriteNothing) {
    std::string in = write("in.tiff", gradient()->TIFFRepresentation());
    std::string out = path("out.tiff");
    // The types reach from 0 to 5, so 6 and -1 fall just outside, and "1x" shows that trailing
    // characters are refused. The other cases have too few or too many operands, an unknown option
    // or command, or a --type without its value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bogus"},
        {"info"},
        {"info", in, in},
        {"info", "--frobnicate", in},
        {"export", in, out},
        {"export", "--type", "6", in, out},
        {"export", "--type", "-1", in, out},
        {"export", "--type", "1x", in, out},
        {"export", "--type", "1", in},
        {"export", "--type", "1", in, out, out},
        {"export", in, out, "--type"},
        {"export", "--type", "1", "--frobnicate", in, out},
    };
    for (const auto& arguments : cases) {
        Outcome r = cli(arguments);
        std::string shown = joined(arguments);
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.err.rfind("clarivo-cli: ", 0), 0u) << shown << r.err;
        EXPECT_NE(r.err.find("usage: clarivo-cli"), std::string::npos) << shown;
        EXPECT_EQ(r.out, "") << shown;
    }
    // run deletes its two capture files after each command, so only the input may remain.
    EXPECT_EQ(files(), std::vector<std::string>{"in.tiff"});
}

TEST_F(Cli, UnreadableOrRefusedInputExitsWithOneLineAndLeavesTheOutputAlone) {
    Data tiff = gradient()->TIFFRepresentation();
    write("truncated.tiff", Data(tiff.begin(), tiff.begin() + long(tiff.size() / 2)));
    write("text.tiff", Data{'h', 'e', 'l', 'l', 'o', '\n'});
    write("cmyk.tiff", bitmapTIFF(4, false, NSDeviceCMYKColorSpace, 5));
    // These three bytes are no picture, so any write to the output would be noticed at the end.
    write("out.tiff", Data{'o', 'l', 'd'});
    std::string in = write("in.tiff", tiff);
    // The inputs fail in different ways: missing, not a picture, a folder, cut in half, or in
    // CMYK. The last two cases have a good input, but an output folder that does not exist or is
    // really a file.
    const std::vector<std::vector<std::string>> cases = {
        {"info", path("missing.tiff")},
        {"info", path("text.tiff")},
        {"info", folder.string()},
        {"export", "--type", "1", path("missing.tiff"), path("out.tiff")},
        {"export", "--type", "1", path("text.tiff"), path("out.tiff")},
        {"export", "--type", "0", path("truncated.tiff"), path("out.tiff")},
        {"export", "--type", "2", path("cmyk.tiff"), path("out.tiff")},
        {"export", "--type", "3", path("cmyk.tiff"), path("out.tiff")},
        {"export", "--type", "4", path("cmyk.tiff"), path("out.tiff")},
        {"export", "--type", "5", path("cmyk.tiff"), path("out.tiff")},
        {"export", "--type", "1", in, path("no/such/folder/out.tiff")},
        {"export", "--type", "1", in, path("in.tiff/out.tiff")},
    };
    for (const auto& arguments : cases) {
        Outcome r = cli(arguments);
        std::string shown = joined(arguments);
        EXPECT_EQ(r.status, 1) << shown;
        // A single line also means no usage text: the arguments were well formed and only the file
        // was at fault.
        EXPECT_EQ(countLines(r.err), 1) << shown << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("clarivo-cli: ", 0), 0u) << shown << r.err;
        EXPECT_EQ(r.out, "") << shown;
    }
    EXPECT_EQ(contents(path("out.tiff")), "old");
    EXPECT_EQ(files(), (std::vector<std::string>{"cmyk.tiff", "in.tiff", "out.tiff", "text.tiff",
                                                 "truncated.tiff"}));
    EXPECT_NE(cli({"export", "--type", "1", path("cmyk.tiff"), path("out.tiff")}).err.find("CMYK"),
              std::string::npos);
}

TEST_F(Cli, UnwritableOutputExitsWithOneLineAndKeepsTheOldFile) {
    std::string in = write("in.tiff", gradient()->TIFFRepresentation());
    fs::create_directory(folder / "locked");
    std::string out = write("locked/out.tiff", Data{'o', 'l', 'd'});
    Outcome r;
    {
        // The guard lives only in this block, so it is gone before the checks below and before
        // TearDown removes the folder. The outcome is declared outside to outlast it.
        ReadOnlyFolder readOnly(folder / "locked");
        if (!readOnly.made()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
        r = cli({"export", "--type", "1", in, out});
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(countLines(r.err), 1) << r.err;
    EXPECT_EQ(contents(out), "old");
    // The old file must be the only entry, which rules out a temporary file left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "locked"), {}), 1);
}

TEST_F(Cli, OperandsAfterDoubleDashMayLookLikeOptions) {
    write("-in.tiff", gradient()->TIFFRepresentation());
    fs::path previous = fs::current_path();
    // Only a relative name can start with a dash, so the child must run inside the folder. The
    // working directory belongs to the whole test process and is put back before any check.
    fs::current_path(folder);
    Outcome r = cli({"export", "--type", "0", "--", "-in.tiff", "-out.tiff"});
    fs::current_path(previous);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(folder / "-out.tiff"));
}

}  // namespace
