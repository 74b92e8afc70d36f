/*
 * Ties the program together: it owns the tools, menus and window list, and serves as the current
 * AppReq that answers for the picture in front. Application events drive activeWindow_;
 * newContext() and noContext() change it, post "ContextSwitch" and refresh the menus, in that
 * order. Opening goes through ImageFile, with loadInterface() registered to supply the window.
 * Ending the program goes through applicationShouldTerminate(), which closes the windows one by
 * one and may refuse.
 */
#include "app/Clarivo.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QSessionManager>

#include <filesystem>

#include "app/CrashReporting.h"
#include "app/MainMenu.h"
#include "app/core/MenuValidation.h"
#include "app/OpenImagePanel.h"
#include "app/OpenRecentMenu.h"
#include "app/RecipePanels.h"
#include "app/SaveBitmapAs.h"
#include "document/BitmapView.h"
#include "document/ImageFile.h"
#include "document/RecipeStepChange.h"
#include "document/gui/DocumentWindow.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"
#include "export/ExportTypes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Workspace.h"
#include "platform/gui/BusyCursor.h"
#include "platform/gui/SavePanel.h"
#include "toolkit/QVDefaults.h"
#include "toolkit/gui/FloatSwitchPanel.h"

namespace {

// The information panel's line: "Version", "AppVersion" and the release date.
constexpr const char* releaseDate = "Wed Mar 17 1999";

}  // namespace

void Clarivo::initialize() {
    setUpCrashReporting();
    initializeDefaults();
}

void Clarivo::initializeDefaults() {
    QVInitDefaults();
    UserDefaults::standardUserDefaults().registerDefaults({{"Settings", "YES"}});
}

Clarivo::Clarivo(ToolInspector& inspector, PreferencesSource preferences)
    : toolInspector_(inspector),
      preferences_(std::move(preferences)),
      previous_(AppReq::current()),
      launcherPanels_(std::make_unique<LauncherPanels>()) {
    // Set before the menus below are made; the former one is kept in previous_ for the destructor
    // to put back.
    AppReq::setCurrent(this);
    recent_ = std::make_unique<OpenRecentMenu>([this](const std::string& path) { return loadFile(path); });
    // Has to exist before updateActions() at the end of the constructor, which uses it.
    menu_ = std::make_unique<MainMenu>(*this);
    ImageFile::setInterfaceLoader([this](const std::shared_ptr<ImageFile>& owner) { return loadInterface(owner); });
    Workspace::setOpenFileHandler([this](const std::string& path) { return loadFile(path); });
    // Every way the program ends goes through applicationShouldTerminate(): Quit, the last
    // window closing and the desktop's quit request, and the session ending.
    QApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QGuiApplication::lastWindowClosed, this, [this] { terminate(); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) { commitData(manager); });
    qApp->installEventFilter(this);
    updateActions();
}

Clarivo::~Clarivo() {
    // With the filter gone and activeWindow_ cleared, the Hide events of dying windows no longer
    // lead to noContext() and a menu update in the middle of the teardown.
    qApp->removeEventFilter(this);
    activeWindow_ = nullptr;
    // Windows already gone read as null, and deleting null does nothing.
    for (const QPointer<DocumentWindow>& window : windows_) delete window.data();
    // The active tool is told while it still exists; modules_ is destroyed after this body.
    if (Module* module = activeModule()) module->moduleWillDeactivate();
    // Both handlers captured this, so they are dropped before the object ends.
    Workspace::setOpenFileHandler(nullptr);
    ImageFile::setInterfaceLoader(nullptr);
    AppReq::setCurrent(previous_);
}

void Clarivo::awakeFromNib() {
    for (const ModuleRegistry::Entry& entry : ModuleRegistry::tools()) {
        // The order is relied on later: willCommit() matches modules_[i] with the inspector's
        // action at the same index.
        modules_.push_back(entry.make());
        if (!toolInspector_.addTool(*modules_.back())) log("The tool %s has no box", entry.name.c_str());
    }
    menu_->addTo(toolInspector_.panel());
    DocumentWindow::setCompanionPanel(toolInspector_.panel());
    // The program runs while a document or the inspector is open.
    toolInspector_.panel()->setAttribute(Qt::WA_QuitOnClose, true);
    toolInspector_.setInspectorIndex(0);
    toolInspector_.showPanel();
}

void Clarivo::applicationWillFinishLaunching() { launcherPanels_->showLauncher(); }

void Clarivo::applicationDidFinishLaunching() { launcherPanels_->delayedCloseLauncher(); }

void Clarivo::applicationOpenFile(const std::string& path) {
    // From the loop, so the file opens after start-up has finished.
    RunLoop::current().performAfterDelay(0, [path] { Workspace::openFile(path); });
}

bool Clarivo::loadFile(const std::string& path) {
    // Documents name their files by full path.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // Just the text is tidied: /a/b/../c.tif becomes /a/c.tif, and links are not followed. If no
    // absolute path can be formed, the path is used as given.
    const std::string name = error ? path : full.lexically_normal().string();
    BusyCursor busy;
    // name is captured by copy because the callback can come after this call has returned, as with
    // a vector picture still rendering. Noting the file there keeps unreadable ones off the recent
    // list.
    return ImageFile::openContentsOfFile(name, [this, name](ImageFile&) { recent_->noteFile(name); });
}

// Document windows

bool Clarivo::loadInterface(const std::shared_ptr<ImageFile>& owner) {
    // Documents read the display preferences from their first redraw on.
    preferences_();
    if (!DocumentWindow::loadInterface(owner)) return false;
    auto* window = dynamic_cast<DocumentWindow*>(owner->window());
    if (!window) return false;
    menu_->addTo(window);
    // Deleted windows leave null entries behind; they are cleared out here, when a new one joins.
    std::erase_if(windows_, [](const QPointer<DocumentWindow>& w) { return w.isNull(); });
    windows_.emplace_back(window);
    return true;
}

std::vector<DocumentWindow*> Clarivo::documentWindows() const {
    std::vector<DocumentWindow*> open;
    // A closed window can linger hidden before it is deleted, so being visible is what counts as
    // open.
    for (const QPointer<DocumentWindow>& window : windows_)
        if (window && window->isVisible()) open.push_back(window);
    return open;
}

bool Clarivo::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application, this sees the events of every object.
    switch (event->type()) {
    case QEvent::Quit:
        // The application's own Quit is swallowed below, so that Qt does not end the program by
        // itself; terminate() decides.
        if (watched != qApp) return false;
        terminate();
        return true;
    case QEvent::WindowActivate:
        // Panels fail the cast, so activating one leaves the document window main.
        if (auto* window = dynamic_cast<DocumentWindow*>(watched)) becameActive(window);
        return false;
    case QEvent::Hide:
        // Compared, never used: a hidden window may be on its way out.
        if (activeWindow_ && watched == static_cast<QObject*>(activeWindow_.data())) noContext(activeWindow_);
        return false;
    default: return false;
    }
}

// Going from window A to B announces twice: A with no active window, then B as the active one.
// Activating the same window again announces nothing.
void Clarivo::becameActive(DocumentWindow* window) {
    if (window == activeWindow_) return;
    if (activeWindow_) noContext(activeWindow_);
    newContext(window);
}

void Clarivo::newContext(DocumentWindow* window) {
    // Set before the notification, so observers that ask for the active document get the new one.
    activeWindow_ = window;
    NotificationCenter::defaultCenter().postNotification("ContextSwitch", window);
    updateActions();
}

// The argument is a plain pointer copied from activeWindow_, so it still names the old window
// after the member is cleared.
void Clarivo::noContext(DocumentWindow* window) {
    activeWindow_ = nullptr;
    NotificationCenter::defaultCenter().postNotification("ContextSwitch", window);
    updateActions();
}

// Works the enabling out anew from the active document instead of tracking changes, so code that
// alters completeness, history or file state has to call this afterwards. With no document the
// undo and redo checks receive a null history.
void Clarivo::updateActions() {
    menu_->updateActions([this](int tag) { return validateMenuItem(tag); });
    ImageFile* document = activeDocument();
    CommitHistory* history = document ? &document->history() : nullptr;
    menu_->updateHistoryItems(validateUndoItem(history), validateRedoItem(history));
    if (activeWindow_) activeWindow_->copyAction()->setEnabled(!document || document->isComplete());
}

bool Clarivo::validateMenuItem(int tag) {
    const ImageFile* document = activeDocument();
    return validateMenuTag(tag, document != nullptr, document && document->isRevertable(),
                           !document || document->isComplete());
}

// Menu actions

void Clarivo::loadImage() {
    for (const std::string& path : runOpenImagePanel()) loadFile(path);
}

void Clarivo::revertImage() {
    ImageFile* document = activeDocument();
    if (!document || !document->isRevertable() || !document->isComplete()) return;
    // The file is read before the document goes: one that can no longer be read keeps it.
    BusyCursor busy;
    // The old window is held by a QPointer, which reads null if it was deleted before the new
    // picture opened; then there is nothing to close.
    ImageFile::openContentsOfFile(document->filename(), [old = activeWindow_](ImageFile&) {
        if (old) old->document()->close();
    });
}

void Clarivo::saveImage() {
    if (ImageFile* document = activeDocument()) autosaveImage(*document);
}

void Clarivo::saveImageAs(int tag) { saveImageAs(activeDocument(), tag == 12); }

void Clarivo::undo() {
    // The menus are refreshed when a step was really undone, as their entries depend on the
    // history.
    if (ImageFile* document = activeDocument(); document && document->undo()) updateActions();
}

void Clarivo::redo() {
    if (ImageFile* document = activeDocument(); document && document->redo()) updateActions();
}

void Clarivo::openInspector() { toolInspector_.showPanel(); }

void Clarivo::showPreferences() { preferences_().showPanel(); }

void Clarivo::showInfoPanel() {
    launcherPanels_->showInfoPanel(localizedString("Version") + " " + localizedString("AppVersion") + " of " +
                                   releaseDate);
}

std::shared_ptr<ImageFile> Clarivo::newDocument(Pasteboard& pasteboard) {
    std::shared_ptr<ImageFile> document = ImageFile::initWithContentsOfPasteboard(pasteboard);
    if (!document) log("The clipboard holds no picture");
    return document;
}

// Saving

int Clarivo::prudentExportTypeForFile(const ImageFile& document) const {
    if (!document.isRevertable()) return -1;
    int compression = 0;
    float factor = 0;
    document.getCompression(&compression, &factor);
    // The :: picks the free function, which the member of the same name would otherwise hide.
    return ::prudentExportTypeForFile(document.filename(), compression, factor);
}

// Writes in place when the file's type is known, otherwise falls back to the save panel. The write
// comes before the recent list and the document's state are touched, so a failed one leaves both
// as they were.
bool Clarivo::autosaveImage(ImageFile& document) {
    if (!document.isComplete()) return false;
    const int type = prudentExportTypeForFile(document);
    if (type < 0) return saveImageAs(&document, false);
    if (!document.bitmap() || !saveBitmap(*document.bitmap(), document.filename(), type)) return false;
    recent_->noteFile(document.filename());
    document.makeRevertable();
    updateActions();
    return true;
}

bool Clarivo::saveImageAs(ImageFile* document, bool saveTo) {
    if (document && !document->isComplete()) return false;
    const std::optional<std::string> path =
        saveBitmapAs(savePanel(), document ? document->bitmap().get() : nullptr,
                     document ? document->filename() : std::string(), document ? prudentExportTypeForFile(*document) : -1);
    if (!path) return false;
    recent_->noteFile(*path);
    // After Save As, later calls of saveImage() and revertImage() work on the new path.
    if (!saveTo) {
        document->setFilename(*path);
        document->makeRevertable();
        updateActions();
    }
    return true;
}

SavePanel& Clarivo::savePanel() {
    // Made on first use and then kept for later saves.
    if (!sp_) sp_ = std::make_unique<SavePanel>(localizedString("SaveAs"), exportFileTypes());
    return *sp_;
}

// Quitting

void Clarivo::terminate() {
    // Closing windows can bring another quit request, such as the last window closing, while this
    // one is still running; the flag drops it. It is reset afterwards so that a refused quit can
    // be tried again.
    if (terminating_) return;
    terminating_ = true;
    const bool ends = applicationShouldTerminate();
    terminating_ = false;
    if (ends) QCoreApplication::exit(0);
}

bool Clarivo::applicationShouldTerminate() {
    Z7SWindow::setCanCancel(false);
    const std::vector<DocumentWindow*> windows = documentWindows();
    // Walks a list taken beforehand, since closing changes which windows count as open.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) (*window)->close();
    // Looks at what is still open instead of the answers of close(); one remaining window is
    // enough to keep the program running.
    if (documentWindows().empty()) return true;
    Z7SWindow::setCanCancel(true);
    return false;
}

void Clarivo::commitData(QSessionManager& manager) {
    // Without a person to answer the prompts nothing can be saved; the session goes on.
    if (!manager.allowsInteraction()) return;
    // cancel() asks the desktop to stop the logout; release() then ends the interaction that
    // allowsInteraction() obtained.
    if (!applicationShouldTerminate()) manager.cancel();
    manager.release();
}

// Requests

ImageFile* Clarivo::activeDocument() const { return activeWindow_ ? activeWindow_->document() : nullptr; }

ImageWindow* Clarivo::documentWindow() { return activeWindow_.data(); }

ModuleDocument* Clarivo::activeImageFile() { return activeDocument(); }

std::shared_ptr<CompactBitmap> Clarivo::activeBitmap() {
    ImageFile* document = activeDocument();
    return document ? document->bitmap() : nullptr;
}

// Null when the inspector's active owner is not a Module.
Module* Clarivo::activeModule() { return dynamic_cast<Module*>(toolInspector_.activeOwner()); }

// Without a document the requests get neutral answers: a default Rect here, a zoom of 1 from
// zoom().
Rect Clarivo::visibleRectangle() {
    ImageFile* document = activeDocument();
    return document ? document->view()->visibleRect() : Rect();
}

double Clarivo::zoom() {
    ImageFile* document = activeDocument();
    return document ? document->zoom() : 1.0;
}

void Clarivo::drawMainWindow() {
    if (ImageFile* document = activeDocument()) document->view()->display();
}

void Clarivo::setMainWindowEdited() {
    if (activeWindow_) activeWindow_->setDocumentEdited(true);
    updateActions();
}

// newContext() is called directly, since becameActive() returns at once for the window already
// active. A document completing in the background waits for its window's next activation.
void Clarivo::documentDidComplete(ImageFile& document) {
    // The tool takes the full picture and Commit, Save and the others come on.
    if (activeWindow_ && activeWindow_->document() == &document) newContext(activeWindow_);
}

void Clarivo::willCommit(Module& tool) {
    ImageFile* document = activeDocument();
    // A tool working on some other bitmap than the one in front must leave this history alone.
    if (!document || !document->bitmap() || document->bitmap() != tool.currentBitmap()) return;
    // The step is named as the inspector names the tool (by kind: a recipe commits with tools of
    // its own).
    const QList<QAction*>& titles = toolInspector_.toolActions();
    std::string name;
    // The index is bounded by both lists, and the name stays empty when no tool of that kind is
    // found.
    for (size_t i = 0; i < modules_.size() && i < size_t(titles.size()); ++i)
        if (modules_[i]->nibName() == tool.nibName()) name = titles[qsizetype(i)]->text().toStdString();
    document->history().willCommit(name, *document->bitmap());
}

void Clarivo::moduleDidCommit(const Module& module) {
    ImageFile* document = activeDocument();
    if (!document || !document->bitmap() || document->bitmap() != module.currentBitmap()) return;
    Recipe::Step step = Recipe::stepOf(module);
    // The recipe is given the step first; the move into RecipeStepChange comes last, because step
    // is spent after it.
    document->recipe().appendStep(step);
    // Undo takes the step off the recipe with the commit, Redo puts it back.
    document->history().attachToLastStep(std::make_unique<RecipeStepChange>(document->recipe(), std::move(step)));
}

void Clarivo::saveRecipe() {
    if (ImageFile* document = activeDocument()) RecipePanels::saveRecipe(document->recipe(), document->filename());
}

void Clarivo::applyRecipe() {
    ImageFile* document = activeDocument();
    if (!document || !document->bitmap() || !document->isComplete()) return;
    const std::optional<Recipe> recipe = RecipePanels::chooseRecipe();
    // Cancelling the panel gives no recipe; both that and an empty one leave the picture as it
    // was.
    if (!recipe || recipe->empty()) return;
    recipe->commitOnto(document->bitmap());
    // The tool on show follows the changed picture: its preview and the data it took from the
    // picture are made again.
    if (Module* tool = activeModule()) {
        tool->setCurrentBitmap(nullptr);
        tool->setCurrentBitmap(document->bitmap());
    }
    drawMainWindow();
}
