// A photograph in the program: opened upright, drawn in the screen's colours, saved with what
// it carries (exiv2 reads it back).
#include "ClarivoFixture.h"

#include <cstdio>
#include <memory>

#include "platform/image/BitmapImageRep.h"
#include "platform/view/RecordingGraphics.h"
#include "support/PhotoFixtures.h"

namespace {

// Standard output of the command.
std::string output(const std::string& command) {
    std::string text;
    // A failed popen leaves the pointer null; unique_ptr then skips pclose, and the loop's own
    // test of pipe skips fread, so the result is empty text.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[4096];
    // Appending by count keeps NUL bytes, which the binary colour profile read below needs.
    for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
    return text;
}

}  // namespace

TEST_F(ClarivoTest, APhotographOpensUprightShowsInTheScreensColoursAndSavesItsMetadata) {
    const Data wide = adobeLikeProfile();
    Data plain;
    ASSERT_TRUE(readFileContents(pictureFile("photo.tiff"), &plain));
    const std::string path = folder.file("photo.tiff");
    // Orientation 8 asks for a quarter turn, so the picture opens with its sides swapped, and the
    // file on disk keeps its 16 × 8 until the save.
    const Data photo = taggedPhoto(plain, {{"Exif.Image.Make", "Phonemaker"}, {"Exif.Image.Orientation", "8"},
                                           {"Xmp.dc.subject", "Holiday"}, {"Iptc.Application2.Keywords", "Holiday"}},
                                   wide);
    ASSERT_TRUE(writeFileAtomically(path, photo));

    ImageFile* document = open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->bitmap()->pixelsWide(), 8);  // 16 × 8 turned a quarter
    EXPECT_EQ(document->bitmap()->pixelsHigh(), 16);

    // Offscreen there is no screen profile: the window converts to sRGB what lcms2 converts.
    RecordingGraphics graphics;
    {
        Graphics::Focus focus(graphics);
        document->view()->drawRect(document->view()->visibleRect());
    }
    ASSERT_FALSE(graphics.operations().empty());
    const RecordingGraphics::Operation& drawn = graphics.operations().back();
    ASSERT_EQ(drawn.kind, RecordingGraphics::Operation::DrawBitmap);
    const CompactBitmap& frame = *app.activeModule()->destination();
    // Rows are copied without their padding, since bytesPerRow may exceed three bytes a pixel: a
    // row 8 wide gives 24 bytes.
    Data stored, expected(size_t(frame.pixelsWide()) * frame.pixelsHigh() * 3);
    for (int y = 0; y < frame.pixelsHigh(); ++y)
        stored.insert(stored.end(), frame.bitmapData() + y * frame.bytesPerRow(),
                      frame.bitmapData() + y * frame.bytesPerRow() + 3 * frame.pixelsWide());
    cmsHPROFILE in = cmsOpenProfileFromMem(wide.data(), cmsUInt32Number(wide.size()));
    cmsHPROFILE out = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    // lcms2 counts pixels, not bytes, hence the division by 3.
    cmsDoTransform(transform, stored.data(), expected.data(), cmsUInt32Number(stored.size() / 3));
    cmsDeleteTransform(transform);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    // Shows that the conversion changes these pixels; without it the equality below could also
    // hold for a picture drawn unconverted.
    EXPECT_NE(drawn.rgb, stored);
    EXPECT_EQ(drawn.rgb, expected);

    adjustAndCommit();
    app.saveImage();
    EXPECT_FALSE(edited(*document));
    const std::string tags = output("exiv2 -PEIXkv " + path);
    for (const char* tag : {"Exif.Image.Make", "Phonemaker", "Iptc.Application2.Keywords", "Xmp.dc.subject",
                            "Exif.Image.Software", "Clarivo"})
        EXPECT_NE(tags.find(tag), std::string::npos) << tag << "\n" << tags;
    // The saved pixels are already upright, so the tag has to become 1: an 8 left in place would
    // make other viewers turn the picture again.
    EXPECT_NE(output("exiv2 -Pkv -g Exif.Image.Orientation " + path).find(" 1\n"), std::string::npos);
    // The profile goes to standard output as raw bytes and is compared whole, so the save must
    // neither drop it nor replace it with sRGB.
    const std::string profile = output("exiv2 -pC " + path);
    EXPECT_TRUE(Data(profile.begin(), profile.end()) == wide);
    Data saved;
    ASSERT_TRUE(readFileContents(path, &saved));
    auto back = BitmapImageRep::initWithData(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelsWide(), 8);
    EXPECT_EQ(back->pixelsHigh(), 16);
}
