// clarivo-cli preview, apply and describe without a tool of their own: the pipeline of a
// document window, the base module's colour negative on the adjusted side.
#include "cli/CliFixture.h"

namespace {

class Preview : public CliFixture {
protected:
    // A 40 × 30 picture whose every pixel differs from its neighbours.
    std::string picture() {
        auto store = CompactBitmap::initWithPixelSize(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                uint8_t* p = at(*store, x, y);
                p[0] = uint8_t(x * 6), p[1] = uint8_t(y * 8), p[2] = uint8_t(7 * x + 3 * y);
            }
        return writeSource(store);
    }
    std::shared_ptr<CompactBitmap> read(const std::string& name) {
        return CompactBitmap::initWithContentsOfFile(path(name));
    }
    // The source pixel (sx, sy), as is or inverted, must be at (x, y) of the output.
    static void expectPixel(const CompactBitmap& out, const CompactBitmap& in, int x, int y, int sx,
                            int sy, bool inverted) {
        for (int c = 0; c < 3; ++c) {
            const int expected = inverted ? 255 - at(in, sx, sy)[c] : at(in, sx, sy)[c];
            ASSERT_EQ(at(out, x, y)[c], expected) << "pixel " << x << "," << y << " sample " << c;
        }
    }
};

}  // namespace

TEST_F(Preview, InitialDividerSplitsTheViewInTheMiddle) {
    const std::string in = picture();
    ASSERT_EQ(cli({"preview", "--size", "40x30", "--no-divider", "--no-labels", in, path("out.tiff")}).status, 0);
    auto out = read("out.tiff"), source = read("in.tiff");
    ASSERT_TRUE(out && source);
    ASSERT_EQ(out->pixelsWide(), 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) expectPixel(*out, *source, x, y, x, y, x >= 20);
}

TEST_F(Preview, ZoomAndOriginPickTheVisiblePixels) {
    const std::string in = picture();
    // Zoom 2: every picture pixel shown twice in each direction; the whole view original.
    ASSERT_EQ(cli({"preview", "--size", "80x60", "--zoom", "2", "--divider", "1,0,1e9", "--no-labels",
                   in, path("zoomed.png")}).status, 0);
    auto zoomed = read("zoomed.png"), source = read("in.tiff");
    ASSERT_TRUE(zoomed && source);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) expectPixel(*zoomed, *source, x, y, x / 2, y / 2, false);

    // Origin 10,4 (lower-left corner of the visible rectangle, y up): columns 10…29, and the
    // rows above the bottom 4.
    ASSERT_EQ(cli({"preview", "--size", "20x20", "--origin", "10,4", "--divider", "1,0,-1e9", "--no-labels",
                   in, path("moved.tiff")}).status, 0);
    auto moved = read("moved.tiff");
    ASSERT_TRUE(moved);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) expectPixel(*moved, *source, x, y, x + 10, y + 6, true);
}

TEST_F(Preview, DividerAndLabelsAreDrawnUnlessSwitchedOff) {
    const std::string in = picture();
    ASSERT_EQ(cli({"preview", "--size", "40x30", "--no-labels", in, path("line.tiff")}).status, 0);
    auto line = read("line.tiff");
    ASSERT_TRUE(line);
    EXPECT_EQ(at(*line, 20, 10)[0], 255);  // the white line through the middle
    EXPECT_EQ(at(*line, 20, 10)[1], 255);
}

TEST_F(Preview, ApplyWithoutAToolCopiesThePicture) {
    const std::string in = picture();
    ASSERT_EQ(cli({"apply", "--type", "0", in, path("copy.tiff")}).status, 0);
    auto copy = read("copy.tiff"), source = read("in.tiff");
    ASSERT_TRUE(copy && source);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) expectPixel(*copy, *source, x, y, x, y, false);
}

TEST_F(Preview, BadArgumentsExitWithUsageAndWriteNothing) {
    const std::string in = picture();
    const std::vector<std::vector<std::string>> cases = {
        {"preview", in, path("o.tiff")},                                   // no size
        {"preview", "--size", "0x5", in, path("o.tiff")},
        {"preview", "--size", "40", in, path("o.tiff")},
        {"preview", "--size", "40x30", "--zoom", "0", in, path("o.tiff")},
        {"preview", "--size", "40x30", "--zoom", "nan", in, path("o.tiff")},
        {"preview", "--size", "40x30", "--divider", "1,2", in, path("o.tiff")},
        {"preview", "--size", "40x30", "--origin", "1,2,3", in, path("o.tiff")},
        {"preview", "--size", "40x30", in, path("o.gif")},                 // not TIFF or PNG
        {"preview", "--size", "40x30", "--set", "Contrast=5", in, path("o.tiff")},  // base has no fields
        {"preview", "--size", "40x30", "--tool", "Nothing", in, path("o.tiff")},
        {"apply", "--tool", "Nothing", in, path("o.tiff")},
        {"describe"},
        {"describe", "--tool", "Nothing"},
    };
    for (const auto& arguments : cases) {
        Outcome outcome = cli(arguments);
        EXPECT_EQ(outcome.status, 2) << joined(arguments);
        EXPECT_NE(outcome.err.find("usage:"), std::string::npos) << joined(arguments);
    }
    EXPECT_EQ(files(), std::vector<std::string>{"in.tiff"});
}

TEST_F(Preview, OptionValuesMayBeginWithAMinusSign) {
    const std::string in = picture();
    EXPECT_EQ(cli({"preview", "--size", "40x30", "--divider", "-1,0,-20", "--origin", "-5,-5", in,
                   path("o.tiff")}).status, 0);
}

TEST_F(Preview, ApplyWithoutATypeSavesAsAPlainSaveWould) {
    // An uncompressed .tiff is saved uncompressed again, a .tif (no type fits) with LZW.
    const std::string in = picture();
    ASSERT_EQ(cli({"apply", in, path("same.tiff")}).status, 0);
    ASSERT_EQ(cli({"info", path("same.tiff")}).out.find("compression: 1\n") != std::string::npos, true);
    fs::copy_file(in, path("in.tif"));
    ASSERT_EQ(cli({"apply", path("in.tif"), path("lzw.tiff")}).status, 0);
    EXPECT_NE(cli({"info", path("lzw.tiff")}).out.find("compression: 5\n"), std::string::npos);
}

TEST_F(Preview, ExportWritesEveryType) {
    const std::string in = picture();
    struct Case { const char* type; const char* start; };
    const Case cases[] = {{"3", "%!PS-Adobe-3.0 EPSF-3.0"}, {"4", "%!PS-Adobe-3.0 EPSF-3.0"}, {"5", "\xFF\xD8\xFF\xE0"}};
    for (const Case& c : cases) {
        ASSERT_EQ(cli({"export", "--type", c.type, in, path("out")}).status, 0) << c.type;
        EXPECT_EQ(contents(path("out")).rfind(c.start, 0), 0u) << c.type;
    }
}
