/*
 * Checks the View menu and File's Open Recent, which both a document window and the inspector
 * panel carry. The helpers find Open Recent in a window's menu bar, emit aboutToShow as opening
 * the menu would, and then read or pick entries by their exact text. Expected texts therefore
 * include the mnemonic marks, as in "&2 a.tiff". The View tests trigger entries on the panel and
 * look for the effect on the document in front.
 */
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClarivoFixture.h"
#include "platform/gui/DesktopRecentFiles.h"
#include "toolkit/gui/FloatSwitchPanel.h"

namespace {

QStringList keysOf(const QAction* action) {
    QStringList keys;
    // Portable text spells the keys the same way on every platform and in every language, so they
    // can be compared with literals.
    for (const QKeySequence& key : action->shortcuts()) keys << key.toString(QKeySequence::PortableText);
    return keys;
}

// Gives null if File has no submenu of that name; the window itself must have a menu bar.
QMenu* openRecentOf(QWidget* window) {
    for (QAction* top : window->findChild<QMenuBar*>()->actions())
        if (top->text().remove('&') == "File")
            for (QAction* action : top->menu()->actions())
                if (action->menu() && action->text() == "Open Recent") return action->menu();
    return nullptr;
}

// The entries of a window's Open Recent as it shows them when opened.
QStringList recentEntries(QWidget* window) {
    QMenu* menu = openRecentOf(window);
    // A telling text instead of an empty list, so that a failed comparison shows what was wrong.
    if (!menu) return {"no Open Recent"};
    // Emitted by hand to bring the entries up to date without putting a popup on the screen.
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

// The text must match in full, number and ampersands included. The result is null if no entry
// matches, and callers here use it unchecked.
QAction* recentEntry(QWidget* window, const QString& text) {
    QMenu* menu = openRecentOf(window);
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

}  // namespace

using ViewMenuTest = ClarivoTest;

TEST_F(ViewMenuTest, EveryWindowHasTheViewMenuWithKeysApartFromTheTools) {
    ImageFile* document = open(pictureFile("a.tiff"));
    ASSERT_TRUE(document);
    const struct {
        const char* entry;
        QStringList keys;
    } entries[] = {
        {"Zoom In", {"Ctrl++", "Ctrl+="}},
        {"Zoom Out", {"Ctrl+-"}},
        {"Fit in Window", {"Ctrl+0"}},
        {"Actual Size", {"Ctrl+Alt+0"}},
        {"Full Screen", {"F11"}},
    };
    // The casts give both pointers one type, which the braced list needs.
    for (QWidget* window : {static_cast<QWidget*>(app.documentWindows().back()), static_cast<QWidget*>(inspector.panel())}) {
        for (const auto& e : entries) {
            QAction* action = entry(window, "View", e.entry);
            ASSERT_TRUE(action) << e.entry;
            for (const QString& key : e.keys) EXPECT_TRUE(keysOf(action).contains(key)) << e.entry << " " << key.toStdString();
            // Ctrl+1 to Ctrl+7 choose the tools, so a View entry using one of them would make that
            // key ambiguous.
            for (int tool = 1; tool <= 7; ++tool)
                EXPECT_FALSE(keysOf(action).contains(QString("Ctrl+%1").arg(tool))) << e.entry;
        }
    }
}

TEST_F(ViewMenuTest, TheEntriesActOnTheDocumentInFrontFromAnyWindow) {
    QWidget* panel = inspector.panel();
    EXPECT_FALSE(entry(panel, "View", "Zoom In")->isEnabled());
    ImageFile* first = open(pictureFile("a.tiff"));
    // Opened last, so this is the document in front and the one the entries must act on, while the
    // first keeps its zoom of 1.
    ImageFile* second = open(pictureFile("b.tiff"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(entry(panel, "View", "Zoom In")->isEnabled());
    entry(panel, "View", "Zoom In")->trigger();
    EXPECT_EQ(second->zoom(), 2);
    EXPECT_EQ(first->zoom(), 1);
    // One step in and one out must lead back to 2, whatever the zoom in between.
    entry(panel, "View", "Zoom In")->trigger();
    entry(panel, "View", "Zoom Out")->trigger();
    EXPECT_EQ(second->zoom(), 2);
    entry(panel, "View", "Actual Size")->trigger();
    EXPECT_EQ(second->zoom(), 1);
    entry(panel, "View", "Fit in Window")->trigger();
    // Checks the effect rather than a zoom factor: the visible part is as large as the view's
    // whole frame.
    const Rect v = second->view()->visibleRect();
    EXPECT_EQ(v.size, second->view()->frame().size);  // the whole picture
}

using OpenRecentTest = ClarivoTest;

TEST_F(OpenRecentTest, FilesOpenedAndSavedAreListedNewestFirstAndReopen) {
    // The ampersand in the second name is deliberate: Qt reads a single one in a menu text as a
    // mnemonic mark, so the name must appear as "b&&c.tiff".
    const std::string a = pictureFile("a.tiff"), b = pictureFile("b&c.tiff");
    QWidget* panel = inspector.panel();
    // With no files listed there is no separator either.
    EXPECT_EQ(recentEntries(panel), (QStringList{"Clear Menu"}));
    ASSERT_TRUE(open(a));
    ImageFile* document = open(b);
    ASSERT_TRUE(document);
    EXPECT_EQ(recentEntries(panel), (QStringList{"&1 b&&c.tiff", "&2 a.tiff", "-", "Clear Menu"}));

    // The answer has to be ready before saveImageAs() asks for a file name.
    answerSavePanel(folder.file("saved.tiff"), 0);
    app.saveImageAs(11);
    EXPECT_EQ(recentEntries(app.documentWindows().back()),
              (QStringList{"&1 saved.tiff", "&2 b&&c.tiff", "&3 a.tiff", "-", "Clear Menu"}));

    // Choosing an entry opens the file again, which comes to the top.
    recentEntry(panel, "&3 a.tiff")->trigger();
    // Two windows were open, and saving under a new name added none; a.tiff opens in a third
    // although its first window is still there.
    EXPECT_EQ(app.documentWindows().size(), 3u);
    EXPECT_EQ(title(*app.documentWindows().back()->document()), a);
    EXPECT_EQ(recentEntries(panel).first(), "&1 a.tiff");

    // The desktop's list has them too.
    std::ifstream desktop(DesktopRecentFiles::defaultPath());
    std::stringstream xbel;
    xbel << desktop.rdbuf();
    // The desktop's file lists locations as encoded URLs, so the path is turned into that form
    // before it is searched for.
    EXPECT_NE(xbel.str().find(QUrl::fromLocalFile(QString::fromStdString(a)).toEncoded().toStdString()),
              std::string::npos);

    recentEntry(panel, "Clear Menu")->trigger();
    EXPECT_EQ(recentEntries(panel), (QStringList{"Clear Menu"}));
    EXPECT_FALSE(recentEntry(panel, "Clear Menu")->isEnabled());
}

TEST_F(OpenRecentTest, AFileThatIsGoneIsAnnouncedAndTakenOff) {
    // The file to be removed is opened first, which puts it second in the list, behind a.tiff.
    const std::string a = pictureFile("a.tiff"), gone = pictureFile("gone.tiff");
    ASSERT_TRUE(open(gone));
    ASSERT_TRUE(open(a));
    std::filesystem::remove(gone);
    QWidget* panel = inspector.panel();
    // Counted before the entry is chosen, to show that the failed opening adds no window.
    const size_t windows = app.documentWindows().size();
    promptAnswer = AlertPanel::Answer::Default;
    recentEntry(panel, "&2 gone.tiff")->trigger();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].message.find(gone), std::string::npos);
    // The alert only informs: it offers no second button.
    EXPECT_TRUE(prompts[0].alternateButton.empty());
    EXPECT_EQ(app.documentWindows().size(), windows);
    EXPECT_EQ(recentEntries(panel), (QStringList{"&1 a.tiff", "-", "Clear Menu"}));
}
