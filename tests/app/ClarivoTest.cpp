/*
 * Drives the whole application as a person and the desktop would: start-up, opening files,
 * switching between documents, menus, the clipboard and quitting. Most tests open pictures through
 * the fixture, make a window main, act on the application and then compare its active document,
 * windows, prompts and log lines. Two things need care with order: a run loop or answer has to be
 * in place before the call that uses it, and state shared by the whole process has to be put back
 * before the next test. The tests that end the program run Qt's real event loop under a time
 * limit.
 */
#include "ClarivoFixture.h"

#include <QAction>
#include <QLayout>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "document/gui/BitmapScrollArea.h"
#include "engine/BrightnessModule.h"
#include "engine/LevelsModule.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ManualRunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Workspace.h"
#include "support/UndatedDescription.h"
#include "toolkit/gui/FloatSwitchPanel.h"

namespace {

// Writes the launcher calls down in order instead of showing panels. The application takes
// ownership of this object, so the record lives in a vector of the test, held by reference; it has
// to outlive the calls made here.
class RecordedPanels : public LauncherPanels {
public:
    explicit RecordedPanels(std::vector<std::string>& calls) : calls_(calls) {}
    void showLauncher() override { calls_.push_back("show"); }
    void delayedCloseLauncher() override { calls_.push_back("close later"); }
    void showInfoPanel(const std::string& dateString) override { calls_.push_back("info " + dateString); }

private:
    std::vector<std::string>& calls_;
};

}  // namespace

TEST_F(ClarivoTest, StartUpRegistersTheSevenToolsInOrderShowsBrightnessAndAnswersWithoutADocument) {
    EXPECT_TRUE(dynamic_cast<BrightnessModule*>(app.activeModule()));
    EXPECT_TRUE(inspector.panel()->isVisible());
    // Buttons count from 0, so this picks the second tool, Levels, after Brightness was shown at
    // start.
    inspector.chooserButton(1)->click();
    ASSERT_TRUE(dynamic_cast<LevelsModule*>(app.activeModule()));
    EXPECT_EQ(undated(app.lumoraActionRepresentation()), undated(app.activeModule()->lumoraActionRepresentation()));
    EXPECT_FALSE(app.lumoraActionRepresentation().empty());

    EXPECT_EQ(app.documentWindow(), nullptr);
    EXPECT_EQ(app.activeImageFile(), nullptr);
    EXPECT_EQ(app.activeBitmap(), nullptr);
    EXPECT_EQ(app.currentBitmap(), nullptr);
    EXPECT_EQ(app.visibleRectangle(), Rect());
    EXPECT_EQ(app.zoom(), 1.0);
    // These two calls have no result to check; the test passes when they return although there is
    // no document window to draw or mark.
    app.drawMainWindow();
    app.setMainWindowEdited();
    EXPECT_EQ(AppReq::current(), &app);

    LogCapture log;
    // An unknown key comes back as its own text and leaves one log line, so a missing translation
    // shows up without stopping the program.
    EXPECT_EQ(app.localizedString("NoSuchKey"), "NoSuchKey");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Unknown localized string NoSuchKey requested"));
    EXPECT_EQ(app.localizedString("ServicesDocument"), "Untitled Picture");
}

TEST_F(ClarivoTest, LaunchingShowsTheStartUpPanelAndInfoShowsVersionAndDate) {
    std::vector<std::string> calls;
    app.setLauncherPanels(std::make_unique<RecordedPanels>(calls));
    app.applicationWillFinishLaunching();
    app.applicationDidFinishLaunching();
    app.showInfoPanel();
    // One comparison checks the calls, their order and their number: a panel shown twice would
    // fail it as well.
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "close later", "info Clarivo Version 0.1 of Wed Mar 17 1999"}));
}

TEST_F(ClarivoTest, AFileOfTheCommandLineOpensAtTheLoopsFirstTurnAfterStartUpAndIsPaintedAtOnce) {
    // Counts the paints of every document window's viewport.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && watched->parent() && dynamic_cast<BitmapScrollArea*>(watched->parent()))
                ++count;
            // False lets the event go on to its receiver, so counting does not keep the picture
            // from being painted.
            return false;
        }
    } paints;
    qApp->installEventFilter(&paints);
    ManualRunLoop loop;
    // This local loop hides the fixture's member of the same name and replaces it as the current
    // one. It must be current before launching starts, so that the work queued below lands in it.
    RunLoop::setCurrent(&loop);
    std::vector<std::string> calls;
    app.setLauncherPanels(std::make_unique<RecordedPanels>(calls));
    const std::string path = pictureFile("a.tiff");
    // As the program starts: launching queued, then the files of the command line.
    app.applicationWillFinishLaunching();
    // Queued ahead of the file, so that the single turn below has to deal with both: the
    // launcher's "close later" and the opened window are checked after it.
    loop.performAfterDelay(0, [&] { app.applicationDidFinishLaunching(); });
    app.applicationOpenFile(path);
    EXPECT_TRUE(app.documentWindows().empty());  // never inside the call
    loop.advanceBy(0);                            // the loop's first turn, no clock moved
    // The local loop ends with this test body, so it must not stay current until the fixture's
    // TearDown closes the windows.
    RunLoop::setCurrent(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "close later"}));
    ASSERT_EQ(app.documentWindows().size(), 1u);
    EXPECT_EQ(title(*app.documentWindows()[0]->document()), path);
    QCoreApplication::processEvents();
    // Taken out once the paint events have been processed, so that paints of later windows do not
    // reach the counter.
    qApp->removeEventFilter(&paints);
    EXPECT_GE(paints.count, 1) << "the picture was not painted at the loop's next turn";
}

TEST_F(ClarivoTest, MovingBetweenDocumentsPostsContextSwitchTwiceFirstWithoutADocument) {
    ImageFile* a = open(pictureFile("a.tiff"));
    ImageFile* b = open(pictureFile("b.tiff"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(app.activeImageFile(), b);
    EXPECT_EQ(app.activeBitmap(), b->bitmap());
    EXPECT_EQ(app.activeModule()->currentBitmap(), b->bitmap());

    // Keeps the sender together with the active document at the moment of the post; asked
    // afterwards, the application would give the final document for both posts.
    struct Post {
        const void* object;
        ModuleDocument* active;
    };
    std::vector<Post> posts;
    // The null object accepts the notification from whichever window sends it, which is needed
    // because the two posts come from different windows.
    NotificationCenter::defaultCenter().addObserver(this, "ContextSwitch", nullptr, [&](const Notification& n) {
        posts.push_back({n.object, app.activeImageFile()});
    });
    makeMain(static_cast<DocumentWindow*>(a->window()));
    // The observer writes to the local posts vector, so it has to go before the test ends.
    // Removing it here also keeps the later panel and close steps out of the count.
    NotificationCenter::defaultCenter().removeObserver(this);
    ASSERT_EQ(posts.size(), 2u);
    // The object is kept as an untyped address. The cast turns the window into a DocumentWindow
    // before the comparison, because the address of a base class part may differ from that of the
    // whole object.
    EXPECT_EQ(posts[0].object, static_cast<DocumentWindow*>(b->window()));
    EXPECT_EQ(posts[0].active, nullptr);
    EXPECT_EQ(posts[1].object, static_cast<DocumentWindow*>(a->window()));
    EXPECT_EQ(posts[1].active, a);
    EXPECT_EQ(app.activeModule()->currentBitmap(), a->bitmap());
    EXPECT_EQ(app.zoom(), a->zoom());

    // A panel becoming active leaves the document main; closing it leaves none.
    inspector.showPanel();
    QCoreApplication::processEvents();
    EXPECT_EQ(app.activeImageFile(), a);
    a->close();
    // The window of b is still open at this point: being open is not enough to make a document
    // active, its window has to be main.
    EXPECT_EQ(app.activeImageFile(), nullptr);
    EXPECT_EQ(app.activeModule()->currentBitmap(), nullptr);
}

TEST_F(ClarivoTest, MenusFollowTheActiveDocumentOnEveryWindow) {
    QWidget* panel = inspector.panel();
    struct Case {
        const char* title;
        bool withoutDocument, fileDocument, clipboardDocument;
    };
    // The columns are no document, a document from a file and one from the clipboard. Revert is
    // the entry that tells the last two apart, since a clipboard picture has no file to go back
    // to.
    const Case cases[] = {
        {"Open…", true, true, true},      {"New from Clipboard", true, true, true},
        {"Revert", false, true, false},   {"Save", false, true, true},
        {"Save As…", false, true, true},  {"Save To…", false, true, true},
        {"Save Recipe…", false, true, true}, {"Quit", true, true, true},
    };
    // The pointer to member picks the column: with &Case::fileDocument, Revert is expected
    // enabled, with &Case::clipboardDocument disabled. A failed ASSERT leaves this lambda, not the
    // test.
    auto check = [&](QWidget* window, bool Case::*column, const char* state) {
        for (const Case& c : cases) {
            QAction* action = entry(window, "File", c.title);
            ASSERT_TRUE(action) << c.title;
            EXPECT_EQ(action->isEnabled(), c.*column) << c.title << " " << state;
        }
    };
    check(panel, &Case::withoutDocument, "without a document");

    ImageFile* file = open(pictureFile("a.tiff"));
    ASSERT_TRUE(file);
    check(panel, &Case::fileDocument, "with a file");
    check(static_cast<DocumentWindow*>(file->window()), &Case::fileDocument, "in the document's window");

    std::shared_ptr<ImageFile> clipboard = clipboardDocument(pictureFile("c.tiff"));
    ASSERT_TRUE(clipboard);
    makeMain(static_cast<DocumentWindow*>(clipboard->window()));
    check(panel, &Case::clipboardDocument, "with a clipboard picture");

    // The standard keys, and the Tools menu with the inspector's actions.
    EXPECT_EQ(entry(panel, "File", "Open…")->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(entry(panel, "File", "Save")->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(entry(panel, "File", "Save As…")->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(entry(panel, "File", "Quit")->shortcut(), QKeySequence("Ctrl+Q"));
    auto* window = static_cast<DocumentWindow*>(clipboard->window());
    EXPECT_EQ(entry(window, "File", "Close")->shortcut(), QKeySequence(QKeySequence::Close));
    EXPECT_EQ(entry(window, "Edit", "Copy")->shortcut(), QKeySequence(QKeySequence::Copy));
    // Compares pointers, not titles: the window's menu must hold the inspector's own action
    // objects, so a change to one of them shows in both places.
    EXPECT_EQ(entry(window, "Tools", "Saturation"), inspector.toolActions()[3]);
    EXPECT_EQ(entry(window, "Tools", "Commit"), inspector.commitAction());
    EXPECT_TRUE(entry(window, "Tools", "Preferences…"));
    EXPECT_TRUE(entry(window, "Help", "Info"));
}

TEST_F(ClarivoTest, ADocumentWindowWithItsMenuBarShowsTheWholePicture) {
    ImageFile* document = open(pictureFile("a.tiff"));
    ASSERT_TRUE(document);
    auto* window = static_cast<DocumentWindow*>(document->window());
    ASSERT_TRUE(window->layout()->menuBar());
    // The window's smallest size is larger than the picture; the view fills the viewport.
    const QSize viewport = window->scrollArea()->viewport()->size();
    EXPECT_GE(viewport.width(), 16);
    EXPECT_GE(viewport.height(), 8);
    // A maximum of 0 means there is nothing to scroll vertically, so the menu bar has not taken
    // height the picture needs.
    EXPECT_EQ(window->scrollArea()->verticalScrollBar()->maximum(), 0);
}

TEST_F(ClarivoTest, FilesFromTheWorkspaceOpenByFullPathAndUnreadableOnesAreLogged) {
    pictureFile("a.tiff");
    const std::filesystem::path here = std::filesystem::current_path();
    // The working directory belongs to the process. It is changed for the one call and set back
    // before the first ASSERT, which could otherwise leave the test with the wrong directory in
    // force.
    std::filesystem::current_path(folder.path);
    EXPECT_TRUE(Workspace::openFile("./a.tiff"));
    std::filesystem::current_path(here);
    ASSERT_EQ(app.documentWindows().size(), 1u);
    EXPECT_EQ(app.documentWindows().back()->document()->filename(), folder.file("a.tiff"));

    LogCapture log;
    EXPECT_FALSE(Workspace::openFile(folder.file("missing.tiff")));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(app.documentWindows().size(), 1u);
}

TEST_F(ClarivoTest, QuittingWithTwoEditedDocumentsAsksForEachLastFirstWithoutCancel) {
    ImageFile* a = open(pictureFile("a.tiff"));
    adjustAndCommit();
    ImageFile* b = open(pictureFile("b.tiff"));
    adjustAndCommit();
    ASSERT_TRUE(a && b && edited(*a) && edited(*b));
    // The file's bytes before quitting. The fixture answers prompts with Alternate, which closes
    // without saving, so the same bytes must be there afterwards.
    const std::vector<uint8_t> before = [&] {
        Data d;
        readFileContents(folder.file("a.tiff"), &d);
        return std::vector<uint8_t>(d.begin(), d.end());
    }();

    EXPECT_TRUE(app.applicationShouldTerminate());
    ASSERT_EQ(prompts.size(), 2u);
    // b.tiff was opened last and is asked about first.
    EXPECT_NE(prompts[0].message.find("b.tiff"), std::string::npos);
    EXPECT_NE(prompts[1].message.find("a.tiff"), std::string::npos);
    for (const AlertPanel::Request& prompt : prompts) {
        EXPECT_FALSE(prompt.defaultButton.empty());
        EXPECT_FALSE(prompt.alternateButton.empty());
        EXPECT_TRUE(prompt.otherButton.empty());
    }
    EXPECT_TRUE(app.documentWindows().empty());
    Data after;
    readFileContents(folder.file("a.tiff"), &after);
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.end()), before);
    // The flag is static and outlives the fixture, so it is set back for the tests that follow.
    Z7SWindow::setCanCancel(true);
}

TEST_F(ClarivoTest, QuittingStopsWhenASaveDoesNotHappenAndCancelComesBack) {
    ImageFile* a = open(pictureFile("a.tiff"));
    ASSERT_TRUE(a);
    adjustAndCommit();
    std::shared_ptr<ImageFile> clipboard = clipboardDocument(folder.file("a.tiff"));
    ASSERT_TRUE(clipboard);
    // The adjustment above went to a.tiff, whose window was main; the clipboard picture is marked
    // by hand so that quitting has to ask about it too.
    clipboard->window()->setDocumentEdited(true);

    // Save for both: Cancel in the Save As panel the clipboard picture needs; a.tiff is saved.
    promptAnswer = AlertPanel::Answer::Default;
    answerSavePanel(std::nullopt);
    // One document that stays unsaved is enough to stop the quit. The answers still count one by
    // one: two prompts, one Save panel for the picture without a file, and a.tiff saved and
    // closed, which leaves one window.
    EXPECT_FALSE(app.applicationShouldTerminate());
    EXPECT_EQ(prompts.size(), 2u);
    EXPECT_EQ(savePanels.size(), 1u);
    ASSERT_EQ(app.documentWindows().size(), 1u);
    EXPECT_EQ(app.documentWindows().back()->document(), clipboard.get());
    EXPECT_TRUE(edited(*clipboard));
    EXPECT_TRUE(Z7SWindow::canCancel());
}

TEST_F(ClarivoTest, TheClipboardDocumentIsUntitledAndItsSaveRunsSaveAs) {
    MemoryPasteboard empty;
    LogCapture log;
    // A pasteboard without a picture gives no document and one log line.
    EXPECT_FALSE(app.newDocument(empty));
    EXPECT_EQ(log.lines().size(), 1u);

    std::shared_ptr<ImageFile> document = clipboardDocument(pictureFile("c.tiff"));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->filename(), "Untitled Picture");
    EXPECT_EQ(title(*document), "Untitled Picture");
    EXPECT_FALSE(document->isRevertable());
    // With -1 there is no type a plain Save could write, which is why the autosave below goes
    // through the Save As panel.
    EXPECT_EQ(app.prudentExportTypeForFile(*document), -1);
    makeMain(static_cast<DocumentWindow*>(document->window()));
    // The same action is looked at before and after the save: it must become enabled once the
    // picture has a file, without the window being made main again.
    QAction* revert = entry(inspector.panel(), "File", "Revert");
    EXPECT_FALSE(revert->isEnabled());

    answerSavePanel(folder.file("kept"), 5);
    EXPECT_TRUE(app.autosaveImage(*document));
    ASSERT_EQ(savePanels.size(), 1u);
    EXPECT_EQ(savePanels[0].proposedName, "Untitled Picture");
    EXPECT_EQ(savePanels[0].selectedFilter, 1);
    EXPECT_EQ(savePanels[0].title, "Save As");
    EXPECT_EQ(document->filename(), folder.file("kept.jpg"));
    EXPECT_TRUE(document->isRevertable());
    EXPECT_TRUE(revert->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(folder.file("kept.jpg")));
}

// The program's event loop runs until the work ends it; a bound stops a loop nothing ends.
static int runLoopWith(std::function<void()> work) {
    // Queued, not called, because an exit asked for before exec() has started would have no effect
    // on it.
    QTimer::singleShot(0, qApp, std::move(work));
    QTimer bound;
    bound.setSingleShot(true);
    // 99 sets a run that timed out apart from the status 0 the tests expect. The timer is local,
    // so it cannot fire after an earlier end.
    QObject::connect(&bound, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    bound.start(10000);
    return QCoreApplication::exec();
}

TEST_F(ClarivoTest, TheDesktopsQuitRequestEndsTheProgramThroughThePromptsWithoutCancel) {
    ASSERT_TRUE(open(pictureFile("a.tiff")));
    adjustAndCommit();
    const int status = runLoopWith([] {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].otherButton.empty());
    EXPECT_TRUE(app.documentWindows().empty());
    Z7SWindow::setCanCancel(true);
}

TEST_F(ClarivoTest, ClosingTheLastWindowEndsTheProgramAndAnOpenPanelKeepsItRunning) {
    ImageFile* document = open(pictureFile("a.tiff"));
    ASSERT_TRUE(document);
    bool wentOn = false;
    const int status = runLoopWith([&] {
        // Were this the end of the program, the timer queued next would not run and wentOn would
        // stay false. The second turn proves the loop goes on, and closing the inspector there
        // ends it with 0.
        document->close();
        // The inspector is still open: the program goes on until it closes too.
        QTimer::singleShot(0, &app, [&] {
            wentOn = true;
            EXPECT_TRUE(app.documentWindows().empty());
            inspector.panel()->close();
        });
    });
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(prompts.empty());
}

TEST(ClarivoStartUp, ANewUsersInspectorFloatsAndAStoredChoiceWins) {
    // This test has no fixture, so it brings defaults of its own and registers the program's
    // values itself before a panel reads them.
    TemporaryDefaults scratch{"startup"};
    Clarivo::initializeDefaults();
    FloatSwitchPanel fresh;
    fresh.setFrameAutosaveName("Settings");
    EXPECT_TRUE(fresh.isFloatingPanel());
    fresh.setFrameAutosaveName("");

    // The panel's autosave name is also the key of the stored choice: false here must win over the
    // registered default that made the first panel float.
    UserDefaults::standardUserDefaults().setBool(false, "Settings");
    FloatSwitchPanel stored;
    stored.setFrameAutosaveName("Settings");
    EXPECT_FALSE(stored.isFloatingPanel());
}
