/*
 * Checks how a host view borrows a box's widget from its mother, places it, and gives it back, and
 * which dropped files it takes. The first fixture sets a box through its handle and then reads
 * parent and geometry, since placing reparents the widget. The second sends a drag and a drop
 * straight to the host; an accepted file is not opened in the drop but queued on a manual run
 * loop, so a test must advance the loop before it looks at what was opened.
 */
#include "toolkit/gui/InspectorView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include "tests/support/OpenedFiles.h"
#include "toolkit/gui/WidgetBox.h"

namespace {

// A box of 200 × 100 in a window of its own, and a host of 260 × 300.
struct Hosting : ::testing::Test {
    // The boxes start as children of mother, so mother has to be declared before them. Members are
    // destroyed in reverse order: the host goes first, then the handles, and mother last.
    Hosting() {
        host.resize(260, 300);
        mother.resize(400, 400);
        box->setGeometry(5, 7, 200, 100);
        other->setGeometry(0, 0, 50, 40);
    }
    QWidget mother;
    QWidget* box = new QWidget(&mother);
    QWidget* other = new QWidget(&mother);
    WidgetBox boxHandle{box, "box"};
    WidgetBox otherHandle{other, "other"};
    InspectorView host;
};

TEST_F(Hosting, PlacesTheBoxTopRightAndHandsItBackToItsMotherWhenReplaced) {
    host.setHorAlignment(InspectorHost::Right);
    host.setVertAlignment(InspectorHost::Top);
    host.setInspector(&boxHandle);
    EXPECT_EQ(box->parentWidget(), &host);
    // (60, 200) with y up is (60, 0) with y down.
    EXPECT_EQ(box->geometry(), QRect(60, 0, 200, 100));
    EXPECT_EQ(host.boxMother(), &mother);

    // Setting the alignment alone does not move a box already in place. If the second setInspector
    // placed it again, x would become 0 instead of staying 60.
    host.setHorAlignment(InspectorHost::Left);
    host.setInspector(&boxHandle);  // the same box again: nothing
    EXPECT_EQ(box->geometry(), QRect(60, 0, 200, 100));

    // Replacing the box returns it to mother, but not to its first frame of (5, 7).
    host.setInspector(&otherHandle);
    EXPECT_EQ(box->parentWidget(), &mother);
    EXPECT_EQ(box->geometry(), QRect(60, 0, 200, 100));  // the frame the host gave it
    EXPECT_EQ(other->parentWidget(), &host);
    EXPECT_EQ(host.currBox(), other);
}

TEST_F(Hosting, InvalidateGivesTheBoxBackAndKeepsItCurrent) {
    host.setInspector(&boxHandle);
    // With no alignment set, the spare room is halved: (260 - 200) / 2 = 30 and (300 - 100) / 2 =
    // 100.
    EXPECT_EQ(box->geometry(), QRect(30, 100, 200, 100));  // centred
    host.invalidate();
    EXPECT_EQ(box->parentWidget(), &mother);
    EXPECT_EQ(host.currBox(), box);
}

TEST_F(Hosting, TheBoxKeepsItsAlignmentWhenTheHostChangesSize) {
    host.setHorAlignment(InspectorHost::Right);
    host.setInspector(&boxHandle);
    // Qt holds back the resize event of a hidden widget until it is shown, so the host must be
    // visible for the next resize to reach it at once.
    host.show();
    host.resize(300, 140);
    // Right gives x = 300 - 200 = 100; the untouched vertical alignment still centres, so y = (140
    // - 100) / 2 = 20.
    EXPECT_EQ(box->geometry(), QRect(100, 20, 200, 100));
}

TEST_F(Hosting, ABoxWhoseWidgetsAreGoneShowsNothing) {
    host.setInspector(&boxHandle);
    // Deleting a child also takes it out of mother's list, so mother does not delete it again. The
    // handle remains, and setting it leaves the earlier box current.
    delete other;
    host.setInspector(&otherHandle);
    EXPECT_EQ(host.currBox(), box);
}

class Dropping : public OpenedFiles {
protected:

    // Whether the host takes a drag of the data, and then its drop.
    std::pair<bool, bool> drag(QMimeData& data) {
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&host, &enter);
        // The drop is sent even after a refused enter, so the host has to refuse by itself in both
        // handlers.
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&host, &drop);
        EXPECT_EQ(enter.isAccepted(), drop.isAccepted());
        if (enter.isAccepted()) {
            // The drag offers move as well, but the host must settle on copy, or the source could
            // remove its file.
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        }
        return {enter.isAccepted(), drop.isAccepted()};
    }

    static void setFiles(QMimeData& data, const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
    }

    InspectorView host;
};

TEST_F(Dropping, ATiffFileIsTakenAsACopyAndOpensFromTheLoopAtOnce) {
    QMimeData data;
    // One file that can be opened is enough for the whole drag to be taken; the text file beside
    // it is passed over.
    setFiles(data, {"/p/notes.txt", "/p/picture.tiff"});
    EXPECT_EQ(drag(data), std::make_pair(true, true));
    EXPECT_TRUE(opened.empty());  // never inside the drop
    loop.advanceBy(0);
    EXPECT_EQ(opened, std::vector<std::string>{"/p/picture.tiff"});
}

TEST_F(Dropping, TextAndEPSAndRemoteFilesAreRefused) {
    QMimeData text;
    // A path given as plain text does not count as a file, even with an extension that would be
    // taken from a URL.
    text.setText("/p/picture.tiff");
    QMimeData eps;
    setFiles(eps, {"/p/figure.eps", "/p/notes.txt"});
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/picture.tiff")});
    for (QMimeData* data : {&text, &eps, &remote}) EXPECT_EQ(drag(*data), std::make_pair(false, false));
    // Advancing by a full second would also bring out an opening that had been queued with a short
    // delay.
    loop.advanceBy(1);
    EXPECT_TRUE(opened.empty());
}

TEST_F(Dropping, AFileURIWithANulAnotherHostOrARelativePathIsRefused) {
    // In turn: %00 decodes to a NUL inside the path, the second address names another machine, and
    // the third has no leading slash and so no absolute path.
    for (const char* uri : {"file:///p/a%00.tiff", "file://otherhost/p/x.jpg", "file:p/rel.gif"}) {
        QMimeData data;
        data.setUrls({QUrl(uri)});
        EXPECT_EQ(drag(data), std::make_pair(false, false)) << uri;
    }
    QMimeData local;
    // The host name localhost means this machine, so the file counts as local, and %20 reaches the
    // opener as a space.
    local.setUrls({QUrl("file://localhost/p/b%20c.png")});
    EXPECT_EQ(drag(local), std::make_pair(true, true));
    loop.advanceBy(1);
    EXPECT_EQ(opened, std::vector<std::string>{"/p/b c.png"});
}

}  // namespace
