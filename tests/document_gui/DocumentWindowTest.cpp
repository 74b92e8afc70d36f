/*
 * Checks a document window against the document behind it: the pixels drawn, size limits,
 * scrolling, divider, keyboard focus, clipboard, close prompt and lifetime. The tests mostly act
 * on one side, such as a scroll bar or a key, and read the result from the other. The pixel test
 * also has the command line program draw the same file with the same geometry, so the two ways of
 * drawing must agree exactly. The prompt test needs its answerer in place before a window closes,
 * and the lifetime test needs the deferred deletions delivered before it looks.
 */
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>

#include "DocumentWindowFixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gui/AlertPanel.h"
#include "platform/gui/ClipboardPasteboard.h"

namespace {

// Grabbing renders the widget itself, so other windows on the screen do not matter. The conversion
// drops alpha, which leaves only colours to compare.
QImage viewportPicture(const ImageFile& document) {
    QWidget* viewport = static_cast<DocumentWindow*>(document.window())->scrollArea()->viewport();
    return viewport->grab().toImage().convertToFormat(QImage::Format_RGB888);
}

// The command goes through the shell, which is why the caller quotes its paths. The result is a
// wait status and not a plain exit code, so it is only compared with 0.
int run(const std::string& command) { return std::system(command.c_str()); }

}  // namespace

TEST_F(DocumentWindowTest, TheViewportShowsExactlyWhatThePreviewCommandWrites) {
    const std::string path = pictureFile(900, 700);
    std::shared_ptr<ImageFile> document = open(path);
    ASSERT_TRUE(document);
    document->zoomToFactor(2, false);
    document->scrollToCenterAt(700, 500);
    document->moveDividerTo({150, 90});
    const Rect v = document->view()->visibleRect();
    // Only a scrolled view puts the origin option to the test; at 0 a wrong or ignored origin
    // could go unnoticed.
    ASSERT_GT(v.x(), 0);
    const QImage shown = viewportPicture(*document);
    // One view unit has to be one pixel here, or the images could not be compared point by point.
    ASSERT_EQ(shown.size(), QSize(int(v.width()), int(v.height())));

    // The document keeps its divider in centre coordinates: A·u + B·v = D with D = s − W/2.
    const double d = document->dividerD() - v.width() / 2;
    const std::string out = (folder / "preview.png").string();
    char command[1024];
    // 17 significant digits carry a double over without loss, so both sides place the divider at
    // the same value. The origin gets the six digits of a plain %g, enough for whole scroll
    // positions.
    std::snprintf(command, sizeof command,
                  "%s preview --size %dx%d --zoom 2 --origin %g,%g --divider 1,0,%.17g '%s' '%s'", CLARIVO_CLI,
                  int(v.width()), int(v.height()), v.x(), v.y(), d, path.c_str(), out.c_str());
    ASSERT_EQ(run(command), 0) << command;
    const QImage written = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(written.size(), shown.size());
    int differing = 0;
    // Counts all differing pixels instead of stopping at the first, so a failure tells a stray
    // pixel from a shifted picture.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != written.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(DocumentWindowTest, TheWindowFitsTheZoomedPictureAndItsTitleNamesTheFile) {
    const std::string path = pictureFile(300, 200);
    std::shared_ptr<ImageFile> document = open(path);
    ASSERT_TRUE(document);
    DocumentWindow& window = windowOf(*document);
    EXPECT_EQ(window.scrollArea()->viewport()->size(), QSize(300, 200));
    EXPECT_EQ(window.windowFilePath().toStdString(), path);
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(window.scrollArea()->zoomChooser()->currentText(), "100%");
    // The chooser zooms; zooming out shrinks the window, never below its minimum, and it can
    // grow no larger than the zoomed picture.
    const int widthAtOne = window.width();
    QComboBox& chooser = *window.scrollArea()->zoomChooser();
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the test emits it itself.
    chooser.setCurrentIndex(2);
    emit chooser.activated(2);
    EXPECT_EQ(document->zoom(), 0.5);
    EXPECT_EQ(chooser.currentText(), "50%");
    EXPECT_LT(window.width(), widthAtOne);
    // At 50% the picture is 300 / 2 = 150 wide, to which the scroll area's own parts are added.
    // The minimum width wins if that sum is smaller.
    EXPECT_EQ(window.maximumWidth(), std::max(150 + window.scrollArea()->chromeSize().width(), window.minimumWidth()));
}

TEST_F(DocumentWindowTest, ScrollBarsMoveTheVisibleRectangleAndTheDividerStaysInTheWindow) {
    std::shared_ptr<ImageFile> document = open(pictureFile(900, 700));
    ASSERT_TRUE(document);
    // At 200% the picture measures 1800 by 1400, which is meant to leave both scroll bars room to
    // move.
    document->zoomToFactor(2, false);
    BitmapScrollArea& area = *windowOf(*document).scrollArea();
    const Rect before = document->view()->visibleRect();
    const double dividerBefore = document->dividerD();
    int posts = 0;
    NotificationCenter::defaultCenter().addObserver(this, "DocScrolled", nullptr, [&](const Notification&) { ++posts; });
    area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->value() + 16);
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->value() + 16);  // downward
    // The observer counts into a local variable, so it is removed as soon as the scrolling is
    // done.
    NotificationCenter::defaultCenter().removeObserver(this);
    const Rect after = document->view()->visibleRect();
    EXPECT_EQ(after.x(), before.x() + 16);
    // The bar's value grows downward while y in the view grows upward, so 16 down lowers y by 16.
    EXPECT_EQ(after.y(), before.y() - 16);
    // One post for each bar moved: a notification sent twice or left out would show here.
    EXPECT_EQ(posts, 2);
    // The divider is kept relative to the window, so scrolling the picture beneath it must leave
    // its value alone.
    EXPECT_EQ(document->dividerD(), dividerBefore);
}

TEST_F(DocumentWindowTest, TabReachesTheViewAndFocusStaysThere) {
    std::shared_ptr<ImageFile> document = open(pictureFile(300, 200));
    ASSERT_TRUE(document);
    BitmapScrollArea& area = *windowOf(*document).scrollArea();
    area.setFocus();
    // Qt would normally use Tab to move the focus to another widget. Here it has to arrive at the
    // view, which hides the divider and the labels.
    QTest::keyClick(&area, Qt::Key_Tab);
    EXPECT_FALSE(document->showsDivider());
    EXPECT_FALSE(document->showsLabels());
    QTest::keyClick(&area, Qt::Key_A);
    QTest::keyClick(&area, Qt::Key_Right);
    EXPECT_FALSE(document->showsDivider());
    // The second Tab can bring the divider back only if the focus is still where the first one
    // arrived.
    QTest::keyClick(&area, Qt::Key_Tab);
    EXPECT_TRUE(document->showsDivider());
}

TEST_F(DocumentWindowTest, ADragInTheMiddleMovesTheDivider) {
    std::shared_ptr<ImageFile> document = open(pictureFile(300, 200));
    ASSERT_TRUE(document);
    QWidget* viewport = windowOf(*document).scrollArea()->viewport();
    windowOf(*document).activateWindow();
    // activateWindow() is only a request to the window system; this makes Qt treat the window as
    // active at once, before the first click.
    QApplication::setActiveWindow(&windowOf(*document));
    // Right after the activation a click may be the one that activated the window: that one
    // only activates, whatever comes after it counts.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(150, 100));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(150, 100));
    QTest::mouseMove(viewport, QPoint(120, 60));
    // The button is released at 100 although the last move ended at 120, so the expected 100 shows
    // that the position of the release itself counts.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 60));
    EXPECT_EQ(document->dividerA(), 1);
    EXPECT_EQ(document->dividerD(), 100);
}

TEST_F(DocumentWindowTest, CopyPutsOneTIFFOnTheClipboard) {
    std::shared_ptr<ImageFile> document = open(pictureFile(40, 30));
    ASSERT_TRUE(document);
    ClipboardPasteboard clipboard;
    static_cast<Z7SView*>(document->view())->copyTo(clipboard);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // The whole list is compared, so any further format offered beside the TIFF fails the test.
    EXPECT_EQ(data->formats(), QStringList{"image/tiff"});
    const QByteArray tiff = data->data("image/tiff");
    // Reads the bytes back as an image: 40 pixels is the full width of the picture.
    const std::shared_ptr<BitmapImageRep> copied = BitmapImageRep::initWithData(Data(tiff.begin(), tiff.end()));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->pixelsWide(), 40);
}

// The window shows the prompt its core asks for as an alert, and each button does its part.
TEST_F(DocumentWindowTest, TheClosePromptIsAnAlertWhoseButtonsAreSaveDontSaveAndCancel) {
    std::shared_ptr<ImageFile> first = open(pictureFile(300, 200));
    std::shared_ptr<ImageFile> second = open(pictureFile(200, 150));  // the main window now
    ASSERT_TRUE(first && second);
    std::vector<AlertPanel::Request> asked;
    // Other stands for Cancel. The answerer refers to this variable, so assigning to it later
    // changes the reply to the next prompt.
    AlertPanel::Answer answer = AlertPanel::Answer::Other;
    AlertPanel::setAnswerer([&](const AlertPanel::Request& r) {
        asked.push_back(r);
        return answer;
    });
    DocumentWindow& window = windowOf(*first);
    window.setDocumentEdited(true);

    window.close();  // Cancel: stays open and edited
    ASSERT_EQ(asked.size(), 1u);
    // The cancelled close left the window open and edited, so its prompt can still be asked for
    // and compared with what was shown.
    const Z7SWindow::ClosePrompt prompt = window.closePrompt();
    EXPECT_EQ(asked[0].title, prompt.title);
    EXPECT_EQ(asked[0].message, prompt.message);
    EXPECT_EQ(asked[0].defaultButton, prompt.defaultButton);
    EXPECT_EQ(asked[0].alternateButton, prompt.alternateButton);
    EXPECT_EQ(asked[0].otherButton, prompt.otherButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(context.saved.empty());

    answer = AlertPanel::Answer::Default;  // Save of a window that is not the main one
    window.close();
    // The second document is the main one, so this fails if Save goes to the active document
    // instead of the one being closed.
    EXPECT_EQ(context.saved, std::vector<ImageFile*>{first.get()});
    EXPECT_FALSE(window.isVisible());

    DocumentWindow& other = windowOf(*second);
    other.setDocumentEdited(true);
    answer = AlertPanel::Answer::Alternate;
    // The qualified call goes past any close() of DocumentWindow itself, so the prompt has to come
    // from the handling of Qt's close event.
    other.QWidget::close();  // as the window manager's close button does
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(context.saved.size(), 1u);
    // One prompt for each of the three closes, so none was asked twice or skipped.
    EXPECT_EQ(asked.size(), 3u);
    // The answerer refers to locals of this test and must not outlive them.
    AlertPanel::setAnswerer(nullptr);
}

TEST_F(DocumentWindowTest, AClosedWindowReleasesItsDocument) {
    std::weak_ptr<ImageFile> weak;
    {
        std::shared_ptr<ImageFile> document = open(pictureFile(100, 80));
        ASSERT_TRUE(document);
        weak = document;
        document->close();
    }
    // The context's plain pointer is cleared before the deletion below can leave it dangling.
    context.main = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The test's own reference ended with the block, so the document lives on only if something
    // else still holds it, such as a cycle with its window.
    EXPECT_TRUE(weak.expired());
}
