/*
 * Checks PostScript pictures from their header to the rendered bitmap. A short program goes into
 * EPSImageRep::initWithData, which takes the size from the bounding box comment or gives null;
 * render then has Ghostscript draw the page, and gives null with one log line when the time limit
 * ends it. Further tests look at the file system after a render, and at how Image lists its file
 * types and writes a representation as TIFF.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/EPSImageRep.h"
#include "platform/image/Image.h"

namespace {

Data text(const std::string& s) { return Data(s.begin(), s.end()); }

// A 20 x 10 point picture at (100, 200): left half red, right half blue.
const char* const twoColours =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 200 120 210\n%%EndComments\n"
    "1 0 0 setrgbcolor 100 200 10 10 rectfill\n0 0 1 setrgbcolor 110 200 10 10 rectfill\n"
    "showpage\n%%EOF\n";

// The box holds two corners, so 100 200 120 210 becomes origin (100, 200) and size 20 x 10; one
// point counts as one pixel.
TEST(EPSImageRep, SizeComesFromTheBoundingBox) {
    const auto rep = EPSImageRep::initWithData(text(twoColours));
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->boundingBox(), Rect(100, 200, 20, 10));
    EXPECT_EQ(rep->size(), (Size{20, 10}));
    EXPECT_EQ(rep->pixelsWide(), 20);

    // With (atend) in the header the real box stands in the trailer, so the reader has to look on
    // to the end of the file.
    const auto atEnd = EPSImageRep::initWithData(
        text("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\nshowpage\n%%Trailer\n"
             "%%BoundingBox: 0 0 33 44\n"));
    ASSERT_TRUE(atEnd);
    EXPECT_EQ(atEnd->size(), (Size{33, 44}));

    // Without a box there is no size to give the picture: the result is null and the log gets one
    // line.
    LogCapture capture;
    EXPECT_FALSE(EPSImageRep::initWithData(text("%!PS\nshowpage\n")));
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(EPSImageRep, RendersAt72DotsPerInchThroughGhostscript) {
    const auto rep = EPSImageRep::initWithData(text(twoColours));
    ASSERT_TRUE(rep);
    const auto bitmap = rep->render();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelsWide(), 20);
    EXPECT_EQ(bitmap->pixelsHigh(), 10);
    EXPECT_EQ(bitmap->size(), (Size{20, 10}));
    // Column 2 lies in the red half (0 to 9) and column 17 in the blue half (10 to 19). Samples 0
    // and 2 are red and blue, so swapped halves or swapped channels would both show.
    EXPECT_EQ(sampleAt(*bitmap, 2, 5, 0), 255u);
    EXPECT_EQ(sampleAt(*bitmap, 2, 5, 2), 0u);
    EXPECT_EQ(sampleAt(*bitmap, 17, 5, 0), 0u);
    EXPECT_EQ(sampleAt(*bitmap, 17, 5, 2), 255u);
}

TEST(EPSImageRep, APictureThatNeverEndsIsStoppedByTheTimeLimit) {
    auto rep = EPSImageRep::initWithData(
        text("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{ } loop\n"));
    ASSERT_TRUE(rep);
    rep->setTimeLimit(0.5);
    LogCapture capture;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(rep->render());
    // Generous: only that it was stopped, not how fast.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("stopped"));
}

TEST(EPSImageRep, PostScriptCannotDeleteFilesInTheTemporaryFolder) {
    ScratchFolder temporary;
    const std::string victim = temporary.file("victim.txt");
    ASSERT_TRUE(writeFileAtomically(victim, text("keep me")));
    const char* previous = getenv("TMPDIR");
    // The value is copied before setenv runs, because the pointer from getenv may not outlast a
    // change of the variable.
    const std::string saved = previous ? previous : "";
    setenv("TMPDIR", temporary.path().c_str(), 1);
    // Each attempt runs under stopped, which catches a refused operation, and pop drops its
    // result. The program therefore goes on to the second attempt and to showpage even when the
    // first is refused.
    auto rep = EPSImageRep::initWithData(
        text("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"
             "{ (" + victim + ") deletefile } stopped pop\n"
             "{ (" + temporary.path() + "/*) { deletefile } 256 string filenameforall } stopped pop\n"
             "showpage\n"));
    ASSERT_TRUE(rep);
    rep->render();
    if (previous) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_TRUE(std::filesystem::exists(victim));
    // The private folder is gone afterwards: only the victim is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temporary.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(EPSImageRep, ANameLikeAnOptionIsNeverReadAsOne) {
    // The picture is always handed over as a file in the private folder, whatever it holds.
    ScratchFolder folder;
    // The file name has the form of a gs output option. Had it reached gs as an argument, a
    // stolen.eps could appear in the working folder, which the last check looks for.
    const std::string path = folder.file("-sOutputFile=stolen.eps");
    ASSERT_TRUE(writeFileAtomically(path, text(twoColours)));
    const auto image = Image::initWithContentsOfFile(path);
    ASSERT_TRUE(image);
    const auto bitmap = BitmapImageRep::initWithData(image->TIFFRepresentation());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelsWide(), 20);
    EXPECT_FALSE(std::filesystem::exists("stolen.eps"));
}

TEST(Image, FileTypesAddVectorTypesToTheBitmapOnes) {
    const auto bitmapTypes = BitmapImageRep::imageFileTypes();
    const auto all = Image::imageFileTypes();
    for (const std::string& type : bitmapTypes)
        EXPECT_NE(std::find(all.begin(), all.end(), type), all.end()) << type;
    for (const char* type : {"eps", "ps", "pdf"}) {
        EXPECT_NE(std::find(all.begin(), all.end(), type), all.end()) << type;
        // The vector types have to be missing here: a bitmap reader that claimed eps, ps or pdf
        // would be offered files it has no decoder for.
        EXPECT_EQ(std::find(bitmapTypes.begin(), bitmapTypes.end(), type), bitmapTypes.end());
    }
    for (const char* type : {"tiff", "tif", "png", "jpg", "jpeg", "gif", "bmp", "ppm", "pgm", "pbm"})
        EXPECT_NE(std::find(bitmapTypes.begin(), bitmapTypes.end(), type), bitmapTypes.end()) << type;
}

TEST(Image, TIFFRepresentationOfABitmapHasTheImageSize) {
    const auto rep = ImageRep::imageRepWithData(text("P3 2 1 255 1 2 3 4 5 6"));
    ASSERT_TRUE(std::dynamic_pointer_cast<BitmapImageRep>(rep));
    // The image is twice the size of its 2 x 1 pixel representation. The TIFF must carry 4 x 2 as
    // its size with the pixels unchanged, so pixel (1, 0) still ends in blue 6.
    auto image = Image::initWithSize(Size{4, 2});
    image->addRepresentation(rep);
    const auto back = BitmapImageRep::initWithData(image->TIFFRepresentation());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (Size{4, 2}));
    EXPECT_EQ(rep->size(), (Size{2, 1}));  // the original keeps its own
    EXPECT_EQ(sampleAt(*back, 1, 0, 2), 6u);
}

}  // namespace
