// EPS files open as documents once gs has drawn them, while the program goes on.
#include "ClarivoFixture.h"

#include "platform/foundation/Log.h"

namespace {

// Wraps PostScript code in the header of an EPS file. The bounding box of 30 × 20 points is what
// makes the rendered picture 30 × 20 pixels, one pixel to a point.
std::string eps(const std::string& body) {
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 30 20\n%%EndComments\n" + body;
}

}  // namespace

class VectorPictureTest : public ClarivoTest {
protected:
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = folder.file(name);
        EXPECT_TRUE(writeFileAtomically(path, Data(text.begin(), text.end())));
        return path;
    }
};

TEST_F(VectorPictureTest, APictureThatNeverEndsBlocksNeitherTheProgramNorOtherFiles) {
    // An empty procedure repeated by loop never finishes in PostScript, so gs can end only by
    // being stopped.
    const std::string endless = write("endless.eps", eps("{ } loop\n"));
    LogCapture log;
    // True here means that the file was accepted for rendering; no window exists until a rendering
    // succeeds.
    EXPECT_TRUE(app.loadFile(endless));
    EXPECT_TRUE(app.documentWindows().empty());

    ImageFile* other = open(pictureFile("other.tiff"));
    ASSERT_TRUE(other);
    EXPECT_EQ(app.documentWindows().size(), 1u);
    EXPECT_TRUE(log.lines().empty());

    // Thirty seconds later on the program's clock gs is stopped and the file opens nothing.
    loop.advanceBy(29.9);
    EXPECT_TRUE(log.lines().empty());
    // The two advances add up to 30.1 seconds, so the limit of 30 falls between the checks. The
    // clock is the test loop's own, so nobody really waits.
    loop.advanceBy(0.2);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"EPS picture not rendered: gs was stopped after 30 seconds"});
    EXPECT_EQ(app.documentWindows().size(), 1u);
}

TEST_F(VectorPictureTest, ARenderedPictureOpensAsADocumentAndRevertsByRenderingAgain) {
    const std::string path = write("red.eps", eps("1 0 0 setrgbcolor 0 0 30 20 rectfill showpage\n"));
    ImageFile* document = open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->filename(), path);
    EXPECT_TRUE(document->isRevertable());
    EXPECT_EQ(document->bitmap()->pixelsWide(), 30);
    EXPECT_EQ(document->bitmap()->pixelsHigh(), 20);
    EXPECT_EQ(document->bitmap()->bitmapData()[0], 255);
    // Both start values differ from the expected ones, so the checks pass only if the call has
    // written them.
    int compression = 0;
    float factor = 1;
    document->getCompression(&compression, &factor);
    EXPECT_EQ(compression, 5);
    EXPECT_EQ(factor, 0);

    adjustAndCommit();
    app.revertImage();
    ASSERT_EQ(app.documentWindows().size(), 1u);
    EXPECT_EQ(app.documentWindows().back()->document(), document);  // until the rendering ends
    // Brings the pending rendering to its end, upon which the reverted document replaces the old
    // one.
    runRenderings();
    // Qt carries out deferred deletions when the event loop runs, and none runs here, so they are
    // delivered by hand. The old document pointer must not be used after this, hence the fresh
    // lookup below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(app.documentWindows().size(), 1u);
    const ImageFile* reverted = app.documentWindows().back()->document();
    EXPECT_FALSE(edited(*reverted));
    EXPECT_EQ(reverted->bitmap()->bitmapData()[0], 255);
}

TEST_F(VectorPictureTest, AFailedPictureLogsGhostscriptsReasonAndNothingElse) {
    // PostScript knows no operator called undefinedname, so gs stops with an /undefined error, and
    // the log must hold that one line without the rest of its output.
    const std::string path = write("broken.eps", eps("0 0 moveto undefinedname\n"));
    LogCapture log;
    EXPECT_FALSE(open(path));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"EPS picture not rendered: gs failed: Error: /undefined in undefinedname"});
    EXPECT_TRUE(app.documentWindows().empty());
}
