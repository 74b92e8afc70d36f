#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LauncherPanels.h"
#include "app/Preferences.h"
#include "app/ToolInspector.h"
#include "engine/AppReq.h"
#include "platform/gui/ClipboardPasteboard.h"

class ImageFile;
class MainMenu;
class OpenRecentMenu;
class Module;
class Pasteboard;
class QSessionManager;
class SavePanel;
class DocumentWindow;

// The application object: it makes the seven tools and registers them with the tool inspector,
// follows the main document window and announces every change as "ContextSwitch", opens,
// reverts, saves and exports documents, keeps the menus of every window and their enabling,
// and closes every document window, asking to save edited ones without a Cancel, when the
// program ends. It answers the requests of the tools, documents and panels while it lives.
//
// The main window is the document window activated last; it stays main while a panel or
// another program is active, and resigns when another document window becomes main or when it
// is hidden or closed.
class Clarivo : public QObject, public AppReq {
public:
    using PreferencesSource = std::function<Preferences&()>;

    // The program uses the shared inspector and preferences; tests give their own.
    explicit Clarivo(ToolInspector& inspector = ToolInspector::sharedInstance(),
                     PreferencesSource preferences = &Preferences::sharedInstance);
    ~Clarivo() override;
    Clarivo(const Clarivo&) = delete;
    Clarivo& operator=(const Clarivo&) = delete;

    // The class start-up, before the application object exists: crash reporting, then
    // initializeDefaults().
    static void initialize();
    // The defaults store, and the defaults a new user starts from (the tool inspector floats).
    static void initializeDefaults();

    // Start-up once the interface is loaded: the seven tools registered with the inspector in
    // the chooser's order, Brightness selected, the inspector shown, main-window tracking.
    void awakeFromNib();
    // Launching: the start-up panel is shown before the first document, and told to close
    // when the event loop runs.
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void setLauncherPanels(std::unique_ptr<LauncherPanels> panels) { launcherPanels_ = std::move(panels); }

    // A file handed over by the desktop: opens through the workspace as soon as the event loop
    // runs, after the start-up work queued before it.
    void applicationOpenFile(const std::string& path);
    // The workspace's open-file path: opens one picture in a document window (a vector picture
    // when its rendering ends); an unreadable file opens nothing (the reader logs it).
    bool loadFile(const std::string& path);

    // Menu and panel actions.
    void loadImage();
    void revertImage();
    void saveImage();
    // Save As, or Save To with tag 12 (the document keeps its name and state).
    void saveImageAs(int tag);
    // Edit's Undo and Redo, on the active document.
    void undo();
    void redo();
    void openInspector();
    void showPreferences();
    void showInfoPanel();
    // File › Save Recipe… and Tools › Apply Recipe… on the document in front.
    void saveRecipe();
    void applyRecipe();
    // Services: a document of the pasteboard's picture, titled by "ServicesDocument" and not
    // revertable; nothing when the pasteboard holds no picture.
    std::shared_ptr<ImageFile> newDocument(Pasteboard& pasteboard);
    // Ends the program when applicationShouldTerminate() lets it.
    void terminate();

    // Whether the entry with the tag is enabled now.
    bool validateMenuItem(int tag);
    // Closes the document windows, last first, asking to save edited ones without a Cancel.
    // False, and Cancel allowed again, when a document stayed open because its save did not
    // happen: quitting never drops work.
    bool applicationShouldTerminate();

    // The type a plain Save of the document writes, by its file name and the compression read;
    // -1 when it has no file of its own or the name has no known extension.
    int prudentExportTypeForFile(const ImageFile& document) const;

    // AppReq
    ImageWindow* documentWindow() override;
    ModuleDocument* activeImageFile() override;
    std::shared_ptr<CompactBitmap> activeBitmap() override;
    Module* activeModule() override;
    Rect visibleRectangle() override;
    double zoom() override;
    void drawMainWindow() override;
    void setMainWindowEdited() override;
    void moduleDidCommit(const Module& module) override;
    void willCommit(Module& tool) override;
    Pasteboard& pasteboard() override { return pasteboard_; }
    bool autosaveImage(ImageFile& document) override;
    void documentDidComplete(ImageFile& document) override;

    ToolInspector& toolInspector() const { return toolInspector_; }
    // File › Open Recent, which every file opened or saved goes to.
    OpenRecentMenu& openRecent() const { return *recent_; }
    // The document windows open now, in the order they opened.
    std::vector<DocumentWindow*> documentWindows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ImageFile* activeDocument() const;
    bool loadInterface(const std::shared_ptr<ImageFile>& owner);
    void becameActive(DocumentWindow* window);
    void newContext(DocumentWindow* window);
    void noContext(DocumentWindow* window);
    void updateActions();
    bool saveImageAs(ImageFile* document, bool saveTo);
    SavePanel& savePanel();
    void commitData(QSessionManager& manager);

    ToolInspector& toolInspector_;
    PreferencesSource preferences_;
    AppReq* previous_;
    std::vector<std::unique_ptr<Module>> modules_;
    QPointer<DocumentWindow> activeWindow_;
    std::vector<QPointer<DocumentWindow>> windows_;
    std::unique_ptr<SavePanel> sp_;
    std::unique_ptr<OpenRecentMenu> recent_;
    std::unique_ptr<MainMenu> menu_;
    std::unique_ptr<LauncherPanels> launcherPanels_;
    ClipboardPasteboard pasteboard_;
    bool terminating_ = false;
};
