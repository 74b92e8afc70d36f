/*
 * Tests where an inspector box lands in its host, which dragged files the host accepts, how an
 * accepted drop reaches the application, and which URIs yield a local path. The placement,
 * dragging and URI tests are tables of plain calls. The drop tests run on the OpenedFiles fixture,
 * whose manual loop must be advanced before a queued file shows up in opened.
 */
#include "toolkit/InspectorHost.h"

#include "tests/support/OpenedFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// No test here installs a box, so an empty override is enough.
class Host : public InspectorHost {
public:
    void setInspector(InspectorBox*) override {}
};

TEST(InspectorHost, PlacesTheBoxByItsAlignmentsOnWholeNumbers) {
    // Alignment 1 puts the box at 0, 2 against the far edge and 0 in the middle: a width of 200 in
    // 260 gives x = 0, 60 and 30. A centred 201 spans 29.5 to 230.5, which widens to 29 through
    // 231, hence the width 202.
    struct Case { int hor, vert; Size host, box; Rect want; };
    const Case cases[] = {
        {2, 2, {260, 300}, {200, 100}, {60, 200, 200, 100}},
        {0, 0, {260, 300}, {200, 100}, {30, 100, 200, 100}},
        {1, 1, {260, 300}, {200, 100}, {0, 0, 200, 100}},
        {1, 2, {260, 300}, {200, 100}, {0, 200, 200, 100}},
        // Half a point off: the whole-number rectangle holding it.
        {0, 0, {260, 300}, {201, 101}, {29, 99, 202, 102}},
        // Larger than the host: hangs over on both sides, or on one.
        {0, 2, {100, 100}, {200, 150}, {-50, -50, 200, 150}},
    };
    for (const Case& c : cases) {
        Host host;
        host.setHorAlignment(c.hor);
        host.setVertAlignment(c.vert);
        EXPECT_EQ(host.boxFrame(c.host, c.box), c.want) << c.hor << " " << c.vert << " " << c.box.width;
    }
}

TEST(InspectorHost, TakesDropsWithAtLeastOnePictureFile) {
    // Only the last extension counts, in either case, and it needs its dot; one match among
    // several files is enough.
    struct Case { std::vector<std::string> paths; InspectorHost::DragOperation want; };
    const Case cases[] = {
        {{"/p/a.tiff"}, InspectorHost::DragOperationCopy},
        {{"/p/notes.txt", "/p/Photo.JPG"}, InspectorHost::DragOperationCopy},
        {{"/p/notes.txt"}, InspectorHost::DragOperationNone},
        {{"/p/figure.eps"}, InspectorHost::DragOperationNone},  // Open takes it, a drop does not
        {{"/p/tiff"}, InspectorHost::DragOperationNone},
        {{"/p/archive.tiff.gz"}, InspectorHost::DragOperationNone},
        {{}, InspectorHost::DragOperationNone},
    };
    for (const Case& c : cases) {
        // back() on the empty list would be undefined, so that case gets an empty label.
        EXPECT_EQ(InspectorHost::draggingUpdated(c.paths), c.want) << (c.paths.empty() ? "" : c.paths.back());
    }
}

using InspectorHostDrop = OpenedFiles;

TEST_F(InspectorHostDrop, OpensThePictureFilesFromTheLoopAtOnce) {
    Host host;
    ASSERT_TRUE(host.performDragOperation({"/p/a.tiff", "/p/notes.txt", "/p/b.png"}));
    EXPECT_TRUE(opened.empty());  // never inside the drop
    // Advancing by zero runs work already due, so the drop is queued with no delay; the order is
    // kept and the text file left out.
    loop.advanceBy(0);
    EXPECT_EQ(opened, (std::vector<std::string>{"/p/a.tiff", "/p/b.png"}));
}

TEST_F(InspectorHostDrop, RefusesOtherFilesAndOpensATakenDropEvenWhenTheViewIsGone) {
    {
        // The host dies at the end of this block, before the loop runs, so the queued opening must
        // not depend on it.
        Host host;
        EXPECT_FALSE(host.performDragOperation({"/p/notes.txt", "/p/figure.eps"}));
        // A refused drop leaves nothing queued.
        EXPECT_EQ(loop.pendingCount(), 0u);
        ASSERT_TRUE(host.performDragOperation({"/p/a.tif"}));
    }
    loop.advanceBy(1);
    EXPECT_EQ(opened, std::vector<std::string>{"/p/a.tif"});
}

TEST(InspectorHost, ADroppedURIGivesOnlyTheLocalFileItNames) {
    // An empty path means the URI is refused. The explicit length 23 keeps the raw NUL inside the
    // string, where a plain literal would end at it.
    struct Case { std::string uri; std::optional<std::string> path; };
    const Case cases[] = {
        {"file:///home/me/a.tiff", "/home/me/a.tiff"},
        {"file://localhost/home/me/a.tiff", "/home/me/a.tiff"},
        {"FILE://LocalHost/a.tiff", "/a.tiff"},
        {"file:/home/me/a.tiff", "/home/me/a.tiff"},
        {"file:///home/me/a%20b%2etiff", "/home/me/a b.tiff"},
        {"file:///caf%C3%A9/%FF%0A.tiff", "/caf\xc3\xa9/\xff\n.tiff"},  // any byte but NUL
        {"file:///a.tiff#part", "/a.tiff"},
        {"file:///home/me/a%00.tiff", std::nullopt},  // would open /home/me/a
        {std::string("file:///home/me/a\0.tiff", 23), std::nullopt},
        {"file://otherhost/x.jpg", std::nullopt},     // not this machine's file
        {"file://localhostx/x.jpg", std::nullopt},
        {"file://localhost", std::nullopt},
        {"file:rel.gif", std::nullopt},               // a relative path
        {"file:", std::nullopt},
        {"file:///a%2", std::nullopt},                // broken escapes
        {"file:///a%zz.tiff", std::nullopt},
        {"https://example.org/a.tiff", std::nullopt},
        {"fil:///a.tiff", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(InspectorHost::localFileOfURI(c.uri), c.path) << c.uri;
}

}  // namespace
