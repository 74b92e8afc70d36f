/*
 * Adds files to a bookmark list in a temporary folder and reads the result back in two ways.
 * bookmarksOf reduces the XML to a map, so that entries compare without regard to their order or
 * the current time, and text returns the raw content for what the map drops: comments, dates,
 * command lines and the exact bytes of a refused list.
 */
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/TemporaryFolder.h"
#include "platform/gui/DesktopRecentFiles.h"

namespace {

// Each bookmark's href with the counts of the programs that used it, by name.
using Bookmarks = std::map<std::string, std::map<std::string, int>>;

// Returns nothing for a file that cannot be opened or is not well-formed, so a damaged list never
// passes for an empty one.
std::optional<Bookmarks> bookmarksOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QXmlStreamReader xml(&file);
    Bookmarks bookmarks;
    std::string href;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // Kept from one element to the next: the applications and types that follow are nested in
        // the bookmark opened last.
        if (xml.name() == QLatin1String("bookmark")) href = xml.attributes().value("href").toString().toStdString();
        // The reader's name() leaves out the prefix, so the namespace is what tells this element
        // from another one called application.
        if (xml.name() == QLatin1String("application") &&
            xml.namespaceUri() == QLatin1String("http://www.freedesktop.org/standards/desktop-bookmarks"))
            bookmarks[href][xml.attributes().value("name").toString().toStdString()] =
                xml.attributes().value("count").toInt();
        // Types are noted only for the file of the first test, whose space is written as %20, so
        // the other expected maps need not list them. The 0 is a mere filler, as a type has no
        // count.
        if (xml.name() == QLatin1String("mime-type") && href.find("a%20b") != std::string::npos)
            bookmarks[href]["mime " + xml.attributes().value("type").toString().toStdString()] = 0;
    }
    // Input that breaks off early also ends the loop, and the map gathered up to there is dropped.
    if (xml.hasError()) return std::nullopt;
    return bookmarks;
}

// A file that cannot be read gives an empty string.
std::string text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// One entry is never added again by the tests and must come through as it is; the other, p.png,
// is. The comment and the old dates show whether the rest of the document survives being
// rewritten.
const char* otherProgramsList = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <!-- written by another program -->
  <bookmark href="file:///home/u/notes.txt" added="2020-01-01T00:00:00Z" modified="2020-01-01T00:00:00Z" visited="2020-01-01T00:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="text/plain"/>
      <bookmark:applications><bookmark:application name="gedit" exec="'gedit %u'" modified="2020-01-01T00:00:00Z" count="3"/></bookmark:applications>
    </metadata></info>
  </bookmark>
  <bookmark href="file:///home/u/p.png" added="2020-01-01T00:00:00Z" modified="2020-01-01T00:00:00Z" visited="2020-01-01T00:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="image/png"/>
      <bookmark:applications><bookmark:application name="Viewer" exec="'viewer %u'" modified="2020-01-01T00:00:00Z" count="2"/></bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>
)";

}  // namespace

TEST(DesktopRecentFiles, ANewListHoldsTheFileWithItsTypeAndThisProgram) {
    TemporaryFolder folder;
    const DesktopRecentFiles recent(folder.file("share/recently-used.xbel"));
    ASSERT_TRUE(recent.addFile("/home/u/a b.tiff", "Clarivo", "clarivo %f"));
    // The type follows from the .tiff ending, and the first use by this program counts 1.
    const Bookmarks expected{{"file:///home/u/a%20b.tiff", {{"Clarivo", 1}, {"mime image/tiff", 0}}}};
    EXPECT_EQ(bookmarksOf(recent.path()), expected);
    EXPECT_NE(text(recent.path()).find("exec=\"'clarivo %f'\""), std::string::npos);
}

TEST(DesktopRecentFiles, OtherProgramsEntriesStayAndAFileListedAgainCountsOnce) {
    TemporaryFolder folder;
    // The list kept elsewhere, behind a link that stays.
    const std::string kept = folder.file("kept.xbel"), path = folder.file("recently-used.xbel");
    std::ofstream(kept) << otherProgramsList;
    std::filesystem::create_symlink(kept, path);
    const DesktopRecentFiles recent(path);
    ASSERT_TRUE(recent.addFile("/home/u/p.png", "Clarivo", "clarivo %f"));
    // The second call raises this program's count in the same bookmark to 2 and leaves the 2 of
    // Viewer alone.
    ASSERT_TRUE(recent.addFile("/home/u/p.png", "Clarivo", "clarivo %f"));
    ASSERT_TRUE(recent.addFile("/home/u/new.jpg", "Clarivo", "clarivo %f"));
    const Bookmarks expected{{"file:///home/u/notes.txt", {{"gedit", 3}}},
                             {"file:///home/u/p.png", {{"Viewer", 2}, {"Clarivo", 2}}},
                             {"file:///home/u/new.jpg", {{"Clarivo", 1}}}};
    EXPECT_EQ(bookmarksOf(path), expected);
    // Putting a new file in place of path would have replaced the link, so the writing has to go
    // through to its target.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    const std::string written = text(kept);
    EXPECT_NE(written.find("written by another program"), std::string::npos);
    EXPECT_NE(written.find("added=\"2020-01-01T00:00:00Z\""), std::string::npos);  // when p.png was first added
}

TEST(DesktopRecentFiles, AListThatIsNoBookmarkFileIsLeftAlone) {
    TemporaryFolder folder;
    const std::string path = folder.file("recently-used.xbel");
    // An element left open, plain text, and a declaration without a root element: each fails as a
    // document in its own way.
    for (const char* broken : {"<xbel><bookmark href=\"file:///a\">", "not xml at all", "<?xml version=\"1.0\"?>"}) {
        std::ofstream(path, std::ios::trunc) << broken;
        EXPECT_FALSE(DesktopRecentFiles(path).addFile("/home/u/p.png", "Clarivo", "clarivo %f")) << broken;
        EXPECT_EQ(text(path), broken);
    }
}
