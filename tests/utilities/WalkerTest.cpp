/*
 * Walks small directory trees on disk and compares the paths reported to a delegate, order
 * included, with expected lists. The fixture builds the tree afresh for each test and accepts the
 * extension tiff; collecting delegates record what they are told and can answer NO from a chosen
 * call on. That answer aborts the walk, and a second, optional delegate interface decides whether
 * the abort still holds at later directories. Paths are compared relative to the temporary folder,
 * so its location does not matter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "TemporaryFolder.h"
#include "utilities/QVWalker.h"

namespace {

// Collects the paths found relative to the folder; answers NO from the call numbered
// `stopAt` (1 is the first) on.
class Collector : public QVWalkerFileFound {
public:
    Collector(const TemporaryFolder& folder, int stopAt = 0) : root_(folder.path() + "/"), stopAt_(stopAt) {}
    bool fileFound(const std::string& path) override {
        // A path outside the folder is kept whole, so it shows up as a mismatch instead of being
        // cut at the wrong place.
        found.push_back(path.rfind(root_, 0) == 0 ? path.substr(root_.size()) : path);
        // The path is stored before counting, so with stopAt_ 1 the first call already answers NO
        // (1 < 1 is false). 0 means never stop.
        return stopAt_ == 0 || static_cast<int>(found.size()) < stopAt_;
    }
    std::vector<std::string> found;

private:
    std::string root_;
    int stopAt_;
};

// Also answers wantsAbort, always with the same answer.
class AskedCollector : public Collector, public QVWalkerWantsAbort {
public:
    AskedCollector(const TemporaryFolder& folder, int stopAt, bool abort)
        : Collector(folder, stopAt), abort_(abort) {}
    bool wantsAbort() override { return abort_; }

private:
    bool abort_;
};

using Paths = std::vector<std::string>;

class Walker : public ::testing::Test {
protected:
    void SetUp() override {
        folder.file("tree/a.tiff");
        folder.file("tree/b.TIFF");
        folder.file("tree/notes.txt");
        folder.file("tree/sub/c.tiff");
        folder.file("tree/z.tiff");
        walker.setFileTypes({"tiff"});
    }
    Paths walk(QVWalkerDelegate& delegate, const std::string& relative = "tree") {
        // The walker gets a bare pointer to a collector that is local to the test, so the delegate
        // is set anew for each walk.
        walker.setDelegate(&delegate);
        walker.walkTree(folder / relative);
        // Throws std::bad_cast for a delegate that is no Collector, which is why Thrower is walked
        // without this helper.
        return dynamic_cast<Collector&>(delegate).found;
    }

    TemporaryFolder folder;
    QVWalker walker;
};

TEST_F(Walker, FindsAcceptedExtensionsCaseSensitively) {
    Collector found(folder);
    EXPECT_EQ(walk(found), (Paths{"tree/a.tiff", "tree/sub/c.tiff", "tree/z.tiff"}));
}

TEST_F(Walker, NonRecursiveWalkStaysInTheTopDirectory) {
    walker.setRecursive(false);
    Collector found(folder);
    EXPECT_EQ(walk(found), (Paths{"tree/a.tiff", "tree/z.tiff"}));
}

TEST_F(Walker, DirectoryWithAnAcceptedExtensionIsFoundAsOneItem) {
    folder.file("tree/pack.tiff/inside.tiff");
    Collector recursive(folder);
    // An accepted extension does not close a directory to the walk: pack.tiff is reported first,
    // then what lies inside it.
    EXPECT_EQ(walk(recursive), (Paths{"tree/a.tiff", "tree/pack.tiff", "tree/pack.tiff/inside.tiff",
                                      "tree/sub/c.tiff", "tree/z.tiff"}));
    walker.setRecursive(false);
    Collector flat(folder);
    EXPECT_EQ(walk(flat), (Paths{"tree/a.tiff", "tree/pack.tiff", "tree/z.tiff"}));
}

TEST_F(Walker, NoTypesAcceptNothing) {
    walker.setFileTypes({});
    Collector found(folder);
    EXPECT_TRUE(walk(found).empty());
}

TEST_F(Walker, ANoStopsTheDirectoryAndTheDirectoriesAroundIt) {
    Collector first(folder, 1);
    EXPECT_EQ(walk(first), (Paths{"tree/a.tiff"}));
    // The walk before ended in an abort, yet a new walkTree call starts afresh. Within one
    // walkTrees call an abort carries over to the later trees instead, as the next test shows.
    Collector inSub(folder, 2);
    EXPECT_EQ(walk(inSub), (Paths{"tree/a.tiff", "tree/sub/c.tiff"}));  // z.tiff not reached
    EXPECT_TRUE(walker.aborted());
}

TEST_F(Walker, LaterTreesAfterAnAbort) {
    folder.file("second/d.tiff");
    folder.file("third.tiff/e.tiff");
    // The third tree's own name has an accepted extension, so it can be reported even while the
    // walk is aborted; e.tiff inside it is never reached.
    const std::vector<std::string> trees{folder / "tree", folder / "second", folder / "third.tiff"};
    const struct {
        const char* name;
        bool answersWantsAbort;
        bool abort;
        Paths found;
    } cases[] = {
        // Without wantsAbort the walk stays aborted, but a later tree's own directory is
        // still reported when its extension is accepted.
        {"no wantsAbort", false, false, {"tree/a.tiff", "third.tiff"}},
        // wantsAbort answering NO clears the abort at every directory.
        {"wantsAbort NO", true, false, {"tree/a.tiff", "second/d.tiff", "third.tiff"}},
        {"wantsAbort YES", true, true, {"third.tiff"}},
    };
    for (const auto& c : cases) {
        // Every answer after the first is NO too, so nothing goes on after a report.
        AskedCollector asked(folder, 1, c.abort);
        Collector plain(folder, 1);
        // The two collectors differ just in offering wantsAbort. When that answers YES, nothing
        // inside tree or second is reported, although fileFound has not yet answered NO.
        Collector& collector = c.answersWantsAbort ? static_cast<Collector&>(asked) : plain;
        walker.setDelegate(&collector);
        walker.walkTrees(trees);
        EXPECT_EQ(collector.found, c.found) << c.name;
    }
}

TEST_F(Walker, LinkBackToAnEnclosingDirectoryIsNotWalkedAgain) {
    // Following this link would lead through tree/sub/loop/sub/loop and on, reporting a.tiff again
    // under ever longer paths.
    std::filesystem::create_directory_symlink(folder / "tree", folder / "tree/sub/loop");
    Collector found(folder);
    EXPECT_EQ(walk(found), (Paths{"tree/a.tiff", "tree/sub/c.tiff", "tree/z.tiff"}));
}

TEST_F(Walker, MissingOrPlainFileTreeFindsNothing) {
    Collector found(folder);
    EXPECT_TRUE(walk(found, "missing").empty());
    EXPECT_TRUE(walk(found, "tree/notes.txt").empty());
}

TEST_F(Walker, ExpandsALeadingTilde) {
    const char* home = std::getenv("HOME");
    // A copy is needed, because the setenv below may invalidate the text that getenv points at.
    const std::string saved = home ? home : "";
    setenv("HOME", folder.path().c_str(), 1);
    Collector found(folder);
    walker.setDelegate(&found);
    walker.walkTree("~/tree/sub");
    // HOME belongs to the whole process, so it is put back before the check. If it was unset it is
    // unset again, not left empty.
    if (home) setenv("HOME", saved.c_str(), 1); else unsetenv("HOME");
    EXPECT_EQ(found.found, (Paths{"tree/sub/c.tiff"}));
}

// Throws from its first report on.
class Thrower : public QVWalkerFileFound {
public:
    bool fileFound(const std::string&) override { throw std::runtime_error("delegate failed"); }
};

TEST_F(Walker, ADelegatesExceptionLeavesTheWalkerUsable) {
    Thrower thrower;
    walker.setDelegate(&thrower);
    EXPECT_THROW(walker.walkTree(folder / "tree"), std::runtime_error);
    // The exception left walkTree with the walk half done; the complete list now shows that no
    // state of it remained in the walker.
    Collector found(folder);
    EXPECT_EQ(walk(found), (Paths{"tree/a.tiff", "tree/sub/c.tiff", "tree/z.tiff"}));
}

}  // namespace
