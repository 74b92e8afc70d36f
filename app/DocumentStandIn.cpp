/*
 * Answers requests about the active document from a single tracked window. A focus change leads to
 * followActiveWindow(), which keeps a newly activated document window in main_ and posts
 * "ContextSwitch"; the bitmap, zoom and visible rectangle are then looked up through
 * activeDocument() at each call, with neutral answers while main_ is null. The constructor makes
 * the object the current AppReq and the destructor puts the previous one back, so nested objects
 * have to go in the reverse order of their making.
 */
#include "app/DocumentStandIn.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "document/ImageFile.h"
#include "document/Z7SView.h"
#include "document/gui/Z7SWindow.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"
#include "engine/gui/ToolBoxes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Workspace.h"
#include "platform/gui/InterfaceRegistry.h"

DocumentStandIn::DocumentStandIn()
    : previous_(AppReq::current()), tool_(ModuleRegistry::makeModule("Brightness")) {
    // Done before the tool's first inspector call and before its window is built, so that requests
    // made from there already reach this object.
    AppReq::setCurrent(this);
    Z7SWindow::install();
    Workspace::setOpenFileHandler(
        [](const std::string& path) { return ImageFile::initWithContentsOfFile(path) != nullptr; });
    connect(qApp, &QApplication::focusChanged, this, [this] { followActiveWindow(); });
    tool_->inspectorDidChangeTo(nullptr, nullptr);
    toolWindow_ = makeToolWindow();
}

DocumentStandIn::~DocumentStandIn() {
    // The window goes first because its button handlers use tool_, which is freed only after this
    // body. If the window is already gone, the QPointer is null and the delete does nothing.
    delete toolWindow_.data();
    tool_->moduleWillDeactivate();
    Workspace::setOpenFileHandler(nullptr);
    AppReq::setCurrent(previous_);
}

QWidget* DocumentStandIn::makeToolWindow() {
    registerToolBoxes();
    QWidget* box = InterfaceRegistry::build(tool_->nibName(), *tool_);
    if (!box) return nullptr;
    auto* window = new QWidget(nullptr, Qt::Tool);
    // Keeps this window from counting when Qt decides whether the last window has closed, so an
    // open tool box does not hold the program back from quitting.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setWindowTitle(QString::fromStdString(tool_->nibName()));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    auto* reset = new QPushButton("Reset");
    auto* commit = new QPushButton("Commit");
    buttons->addWidget(reset);
    buttons->addWidget(commit);
    layout->addLayout(buttons);
    connect(reset, &QPushButton::clicked, window, [this] { tool_->reset(nullptr); });
    connect(commit, &QPushButton::clicked, window, [this] {
        // Without a current bitmap the click does nothing.
        if (tool_->currentBitmap()) tool_->commit(nullptr);
    });
    tool_->resetInspector();
    window->move(16, 16);
    window->show();
    return window;
}

bool DocumentStandIn::openFiles(const QStringList& files) {
    bool opened = false;
    for (const QString& file : files) {
        // Documents name their files by full path.
        std::error_code error;
        // The path is made absolute and then tidied as text only, without resolving symbolic
        // links: started in /home/a, "../b/./c.tif" becomes "/home/b/c.tif". If the absolute path
        // cannot be formed, the name is tried as given.
        const std::filesystem::path path = std::filesystem::absolute(file.toStdString(), error);
        if (Workspace::openFile(error ? file.toStdString() : path.lexically_normal().string()))
            opened = true;
        else
            log("Cannot open %s", qPrintable(file));
    }
    return opened;
}

void DocumentStandIn::followActiveWindow() {
    auto* window = dynamic_cast<Z7SWindow*>(QApplication::activeWindow());
    // Focus on the tool window, or in another program, gives no Z7SWindow here, so main_ stays and
    // the tool keeps its document.
    if (!window || window == main_) return;
    // Being a QPointer, main_ turns null by itself when the window is deleted. The notification
    // for that is queued, so it goes out from the event loop and not in the middle of the
    // destruction.
    main_ = window;
    // When it goes, there is no main window until the next is activated.
    connect(window, &QObject::destroyed, this, [this] { QMetaObject::invokeMethod(this, [this] { contextSwitch(); }, Qt::QueuedConnection); });
    contextSwitch();
}

void DocumentStandIn::contextSwitch() { NotificationCenter::defaultCenter().postNotification("ContextSwitch", this); }

ImageWindow* DocumentStandIn::documentWindow() { return main_.data(); }

// Null without a main window, so callers have to test the result.
ImageFile* DocumentStandIn::activeDocument() const { return main_ ? main_->document() : nullptr; }

ModuleDocument* DocumentStandIn::activeImageFile() { return activeDocument(); }

std::shared_ptr<CompactBitmap> DocumentStandIn::activeBitmap() {
    ImageFile* document = activeDocument();
    return document ? document->bitmap() : nullptr;
}

Rect DocumentStandIn::visibleRectangle() {
    ImageFile* document = activeDocument();
    return document ? document->view()->visibleRect() : Rect();
}

double DocumentStandIn::zoom() {
    ImageFile* document = activeDocument();
    // With no document the answer is 1.0 and not 0, so that scaling or dividing by it still works.
    return document ? document->zoom() : 1.0;
}

void DocumentStandIn::drawMainWindow() {
    if (ImageFile* document = activeDocument()) document->view()->display();
}

void DocumentStandIn::setMainWindowEdited() {
    if (main_) main_->setDocumentEdited(true);
}

bool DocumentStandIn::autosaveImage(ImageFile& document) {
    log("Cannot save %s: saving needs the application", document.filename().c_str());
    return false;
}
