/*
 * Exercises an open document through its view: switches for divider and labels, drawing, mouse and
 * keys, copying, and the ways a document is opened, renamed and closed. Events are built by hand
 * and passed straight to the view's handlers. Effects are read back from the document, from the
 * size and frame last given to the module, and from counters in the fake window and the context.
 * The current preferences are process-wide, so the test that replaces them resets them at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "DocumentFixture.h"
#include "document/DisplayPreferences.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/MemoryPasteboard.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/PNGWriter.h"

namespace {

// Plain flags behind the interface let a test change a preference while a document is open.
struct Preferences : DisplayPreferences {
    bool divider = true, labels = true;
    bool showsDivider() const override { return divider; }
    bool showsLabels() const override { return labels; }
};

Event at(Event::Type type, Point p) {
    Event e;
    e.type = type;
    e.locationInWindow = p;
    return e;
}

Event key(const std::string& characters) {
    Event e;
    e.type = Event::KeyDown;
    e.characters = characters;
    return e;
}

// An unchecked cast that relies on the document's view being a Z7SView.
Z7SView& viewOf(const ImageFile& document) { return *static_cast<Z7SView*>(document.view()); }

}  // namespace

using DocumentView = DocumentTest;

TEST_F(DocumentView, DividerAndLabelsFollowTheSwitchAndThePreferences) {
    Preferences preferences;
    DisplayPreferences::setCurrent(&preferences);
    // Switched off, a document hides both. Switched on, it shows what the preferences ask for,
    // except that with both preferences off it shows both, as the switch would otherwise have no
    // visible effect.
    struct Case {
        bool pDiv, pLab, toggled;  // the switch starts as pDiv || pLab; toggled once or not
        bool divider, labels;
    } cases[] = {
        {false, false, false, false, false}, {false, false, true, true, true},
        {true, false, false, true, false},   {true, false, true, false, false},
        {false, true, false, false, true},   {false, true, true, false, false},
        {true, true, false, true, true},     {true, true, true, false, false},
    };
    for (const Case& c : cases) {
        preferences.divider = c.pDiv;
        preferences.labels = c.pLab;
        // Opened after the preferences are set, since the starting position of the switch depends
        // on them.
        std::shared_ptr<ImageFile> document = open(300, 200);
        if (c.toggled) document->toggleDivider();
        EXPECT_EQ(document->showsDivider(), c.divider) << c.pDiv << c.pLab << c.toggled;
        EXPECT_EQ(document->showsLabels(), c.labels) << c.pDiv << c.pLab << c.toggled;
    }
    // A preference changed later takes effect at the next question.
    std::shared_ptr<ImageFile> document = open(300, 200);
    // The last row left both preferences on, so this document's switch is on and the preferences
    // alone decide the two answers below.
    preferences.divider = false;
    preferences.labels = true;
    EXPECT_FALSE(document->showsDivider());
    EXPECT_TRUE(document->showsLabels());
    // `preferences` is a local object, so the process-wide pointer to it must be cleared before it
    // goes.
    DisplayPreferences::setCurrent(nullptr);
}

TEST_F(DocumentView, TabTogglesDividerAndLabelsOfThatDocumentOnlyAndOtherKeysDoNothing) {
    // No preferences are installed here; both documents start with divider and labels shown, so
    // one Tab hides them.
    std::shared_ptr<ImageFile> first = open(300, 200), second = open(300, 200);
    const int redraws = context.redrawCount();
    viewOf(*first).keyDown(key("\t"));
    EXPECT_FALSE(first->showsDivider());
    EXPECT_FALSE(first->showsLabels());
    EXPECT_TRUE(second->showsDivider());
    EXPECT_EQ(context.redrawCount(), redraws + 1);
    // The empty string stands for a key event without characters, which must be accepted and
    // ignored as well.
    for (const char* other : {"a", " ", "\r", ""}) viewOf(*first).keyDown(key(other));
    EXPECT_FALSE(first->showsDivider());
    EXPECT_EQ(context.redrawCount(), redraws + 1);
    viewOf(*first).keyDown(key("\t"));
    EXPECT_TRUE(first->showsDivider());
}

TEST_F(DocumentView, TwoSuspensionsNeedTwoResumptionsAndExtraResumptionsDoNotCount) {
    std::shared_ptr<ImageFile> document = open(300, 200);
    Z7SView& view = viewOf(*document);
    auto draws = [&] {
        // Clearing the width first turns it into a sign of drawing: it stays 0 unless drawRect
        // hands the module a new size.
        module.setPixelsWide(0);
        view.drawRect(view.visibleRect());
        return module.pixelsWide() != 0;
    };
    EXPECT_TRUE(draws());
    view.disableDisplay();
    view.disableDisplay();
    view.reenableDisplay();
    EXPECT_FALSE(draws());
    view.reenableDisplay();
    EXPECT_TRUE(draws());
    // If surplus resumptions were counted, the single suspension after them would not be enough to
    // stop drawing.
    view.reenableDisplay();
    view.reenableDisplay();
    view.disableDisplay();
    EXPECT_FALSE(draws());
}

TEST_F(DocumentView, DrawingHandsTheVisibleRectangleToTheModuleAtTheZoom) {
    std::shared_ptr<ImageFile> document = open(3000, 2000);
    document->zoomToFactor(0.5, false);
    // Moves the visible part off the picture's corner, so the frame's origin is tested along with
    // its size.
    document->scrollToCenterAt(800, 600);
    const Rect v = visible(*document);
    document->view()->drawRect(v);
    // The preview has the size of the visible part, 750 x 500. At zoom 0.5 a view unit covers two
    // picture pixels, so the frame, measured in the picture, has doubled origin and size.
    EXPECT_EQ(module.pixelsWide(), 750);
    EXPECT_EQ(module.pixelsHigh(), 500);
    EXPECT_EQ(module.frame(), Rect(v.x() * 2, v.y() * 2, 1500, 1000));

    // On a screen of two device pixels per point: twice the pixels of the same part.
    document->view()->setBackingScaleFactor(2);
    document->view()->drawRect(v);
    EXPECT_EQ(module.pixelsWide(), 1500);
    EXPECT_EQ(module.pixelsHigh(), 1000);
    EXPECT_EQ(module.frame(), Rect(v.x() * 2, v.y() * 2, 1500, 1000));

    context.setModule(nullptr);  // no tool: nothing drawn, nothing fails
    document->view()->drawRect(v);
}

TEST_F(DocumentView, APressInTheMiddleMovesAndANearbyPressByAnEdgeTurnsForTheWholeDrag) {
    std::shared_ptr<ImageFile> document = open(3000, 2000);
    document->zoomToFactor(1, false);
    document->scrollToCenterAt(1500, 1000);
    Z7SView& view = viewOf(*document);
    const Rect v = visible(*document);  // 750 x 500 at (1125, 750)
    // Events carry positions in the scrolled view, while the divider's distance counts from the
    // visible corner; this converts the second into the first.
    auto inView = [&](float x, float y) { return Point{v.x() + x, v.y() + y}; };

    // The divider lies through the middle; a press there moves it, also when dragged to an edge.
    view.mouseDown(at(Event::LeftMouseDown, inView(375, 250)));
    // The press has already settled that this drag moves the line, so just x counts and the
    // distance becomes 30.
    view.mouseDragged(at(Event::LeftMouseDragged, inView(30, 480)));
    EXPECT_EQ(document->dividerA(), 1);
    EXPECT_EQ(document->dividerD(), 30);
    view.mouseUp(at(Event::LeftMouseUp, inView(40, 480)));
    EXPECT_EQ(document->dividerD(), 40);

    // Near the top edge and within 10 units of the line: turning about the centre's foot.
    view.mouseDown(at(Event::LeftMouseDown, inView(45, 495)));
    // The cursor is now far from the line and from the edge, yet the drag goes on turning, because
    // the mode was chosen at the press.
    view.mouseDragged(at(Event::LeftMouseDragged, inView(375 + 100, 250)));
    view.mouseUp(at(Event::LeftMouseUp, inView(375 + 200, 250)));
    // The line runs through the anchor (40, 250) and the release point: horizontal now.
    EXPECT_NEAR(document->dividerA(), 0, 1e-12);
    // A horizontal line may have its normal pointing either way, so the sign of b is left open and
    // the distance is expected to carry the same sign.
    EXPECT_NEAR(std::fabs(document->dividerB()), 1, 1e-12);
    EXPECT_NEAR(document->dividerD(), document->dividerB() * 250, 1e-9);
}

TEST_F(DocumentView, CopyPutsOnlyTheCommittedPictureAsTIFFInItsOwnCompression) {
    std::shared_ptr<ImageFile> document = open(40, 30);
    // Marks one sample so the picture can be recognised after its trip through TIFF.
    document->bitmap()->bitmapData()[0] = 200;
    Z7SView& view = viewOf(*document);
    view.copy();
    Pasteboard& pasteboard = context.pasteboard();
    EXPECT_EQ(pasteboard.types(), std::vector<std::string>{"image/tiff"});
    const std::optional<Data> data = pasteboard.dataForType("image/tiff");
    ASSERT_TRUE(data);
    const std::shared_ptr<BitmapImageRep> copied = BitmapImageRep::initWithData(*data);
    ASSERT_TRUE(copied);
    int compression = 0;
    float factor = -1;
    copied->getCompression(&compression, &factor);
    EXPECT_EQ(compression, document->bitmap()->compression());
    EXPECT_EQ(copied->pixelsWide(), 40);
    EXPECT_EQ(copied->bitmapData()[0], 200);

    // Services: TIFF out with nothing back; a provider wanting a picture back is refused.
    EXPECT_EQ(view.validRequestorForSendType("image/tiff", ""), &view);
    EXPECT_EQ(view.validRequestorForSendType("image/tiff", "image/tiff"), nullptr);
    EXPECT_EQ(view.validRequestorForSendType("text/plain", ""), nullptr);
    MemoryPasteboard services;
    EXPECT_FALSE(view.writeSelectionToPasteboard(services, {"text/plain"}));
    // Of the types offered, just the TIFF is written; the text type is passed over without making
    // the request fail.
    EXPECT_TRUE(view.writeSelectionToPasteboard(services, {"text/plain", "image/tiff"}));
    EXPECT_EQ(services.types(), std::vector<std::string>{"image/tiff"});
}

TEST_F(DocumentView, FilesKeepTheirCompressionAndRenderedPicturesGetLZW) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "clarivo-document-test";
    std::filesystem::create_directories(folder);
    std::shared_ptr<CompactBitmap> picture = CompactBitmap::initWithPixelSize(64, 48);
    const std::string jpegTIFF = (folder / "jpeg.tiff").string();
    // In TIFF numbering 6 is JPEG and 5 is LZW, the value expected for the rendered EPS. The 10 is
    // the factor the document must report again.
    ASSERT_TRUE(writeFileAtomically(jpegTIFF, picture->TIFFRepresentationUsingCompression(6, 10)));
    const std::string eps = (folder / "box.eps").string();
    // The temporary stream is destroyed at the end of the statement, so the file is complete and
    // closed before it is opened as a document.
    std::ofstream(eps) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\n%%EndComments\n"
                          "1 0 0 setrgbcolor 0 0 20 10 rectfill showpage\n";

    struct Case {
        std::string path;
        int compression;
        float factor;
        // The EPS has no pixels of its own: 20 is the width of its bounding box, rendered at one
        // pixel per point.
        int width;
    } cases[] = {{jpegTIFF, 6, 10, 64}, {eps, 5, 0, 20}};
    for (const Case& c : cases) {
        std::shared_ptr<ImageFile> document = ImageFile::initWithContentsOfFile(c.path);
        ASSERT_TRUE(document) << c.path;
        int compression = 0;
        float factor = -1;
        document->getCompression(&compression, &factor);
        EXPECT_EQ(compression, c.compression) << c.path;
        EXPECT_EQ(factor, c.factor) << c.path;
        EXPECT_EQ(document->bitmap()->pixelsWide(), c.width);
        EXPECT_TRUE(document->isRevertable());
        EXPECT_EQ(document->filename(), c.path);
    }
    EXPECT_FALSE(ImageFile::initWithContentsOfFile((folder / "missing.tiff").string()));
    // The two documents that opened still count although their pointers left scope in the loop,
    // because the windows keep them alive.
    EXPECT_EQ(FakeWindow::windows().size(), 2u);  // no window for what could not be read
    std::filesystem::remove_all(folder);
}

TEST_F(DocumentView, APictureOnThePasteboardBecomesAnUntitledDocument) {
    std::shared_ptr<CompactBitmap> picture = CompactBitmap::initWithPixelSize(30, 20);
    MemoryPasteboard pasteboard;
    // The picture type is declared second, so looking at the first type alone would not find it.
    pasteboard.declareTypes({"text/plain", "image/png"}, nullptr);
    pasteboard.setData(PNGRepresentation(*picture->nsBitmapRepresentation()), "image/png");
    std::shared_ptr<ImageFile> document = ImageFile::initWithContentsOfPasteboard(pasteboard);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->bitmap()->pixelsWide(), 30);
    EXPECT_FALSE(document->isRevertable());
    EXPECT_EQ(document->filename(), context.localizedString("ServicesDocument"));
    // Both sides of the check above come from the same lookup, so this one rules out that the name
    // is merely the key.
    EXPECT_NE(document->filename(), "ServicesDocument");

    MemoryPasteboard empty;
    empty.declareTypes({"text/plain"}, nullptr);
    empty.setString("no picture", "text/plain");
    EXPECT_FALSE(ImageFile::initWithContentsOfPasteboard(empty));
}

TEST_F(DocumentView, RenamingMarksEditedSavingClearsItAndClosingNeedsNoPrompt) {
    std::shared_ptr<ImageFile> document = open(30, 20, "Untitled");
    FakeWindow& window = windowOf(*document);
    document->setFilename("/pictures/b.tiff");
    EXPECT_TRUE(window.edited);
    EXPECT_EQ(window.title, "/pictures/b.tiff");
    // Renaming leaves the name from opening available next to the new one.
    EXPECT_EQ(document->origFilename(), "Untitled");
    document->makeRevertable();
    EXPECT_TRUE(document->isRevertable());
    EXPECT_FALSE(window.edited);

    // Marked again on purpose: closing through the document goes ahead despite unsaved changes,
    // whereas closing the window itself asks first.
    window.setDocumentEdited(true);
    std::weak_ptr<ImageFile> weak = document;
    document->close();
    EXPECT_TRUE(FakeWindow::windows().empty());
    document.reset();
    EXPECT_TRUE(weak.expired());  // the window held the document's last share
}

TEST_F(DocumentView, ReplacingThePictureHandsItToTheViewAndRedisplays) {
    std::shared_ptr<ImageFile> document = open(30, 20);
    FakeWindow& window = windowOf(*document);
    const int displays = window.displays;
    std::shared_ptr<CompactBitmap> other = CompactBitmap::initWithPixelSize(30, 20);
    document->replaceBitmap(other);
    EXPECT_EQ(document->bitmap(), other);
    EXPECT_EQ(document->view()->bitmap(), other);
    // Handing in the same bitmap again still redisplays, since its pixels may have changed behind
    // an equal pointer.
    document->replaceBitmap(other);
    EXPECT_EQ(window.displays, displays + 2);
}

TEST_F(DocumentView, OnADenseScreenTheToolSplitsItsLargerPreviewAtTheSamePlace) {
    std::shared_ptr<ImageFile> document = open(600, 400);
    document->moveDividerTo({150, 100});
    EXPECT_EQ(document->dividerD(), 150);
    document->view()->setBackingScaleFactor(2);
    // The document gives the distance in device pixels, 150 * 2 = 300, to match a preview of twice
    // the size. The normal is a direction and does not scale.
    EXPECT_EQ(document->dividerD(), 300);
    EXPECT_EQ(document->dividerA(), 1);
}
