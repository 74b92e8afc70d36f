#pragma once

#include <memory>
#include <string>

#include "engine/ModuleDocument.h"
#include "platform/foundation/Geometry.h"

class CompactBitmap;
class ImageFile;
class ImageWindow;
class Module;
class Pasteboard;

// The requests tools, documents, views and panels make of the application instead of holding
// each other: the main document window and its document, the active tool, a redraw, the
// pasteboard, texts, the application's Save. The desktop application answers them from its
// main document window and its tool inspector; clarivo-cli and the tests answer them from a
// HeadlessContext. Every answer that needs a document is nothing, the zero rectangle or 1.0
// while no document window is main.
class AppReq {
public:
    virtual ~AppReq() = default;

    // The process-wide answerer; nullptr until one is installed.
    static AppReq* current();
    static void setCurrent(AppReq* requests);

    // The main window when it is a document window; nullptr otherwise.
    virtual ImageWindow* documentWindow() = 0;
    // The document of documentWindow() (an ImageFile in the application).
    virtual ModuleDocument* activeImageFile() = 0;
    // The pixel store of the active document.
    virtual std::shared_ptr<CompactBitmap> activeBitmap() = 0;
    // The tool whose box the inspector shows; nullptr before there is one.
    virtual Module* activeModule() = 0;
    // The visible rectangle of the active document's view (view coordinates) and its zoom.
    virtual Rect visibleRectangle() = 0;
    virtual double zoom() = 0;
    // Redraws the main document window now; nothing without one.
    virtual void drawMainWindow() = 0;
    // Marks the main document window edited (after a commit); nothing without one.
    virtual void setMainWindowEdited() = 0;
    // Told before the tool commits to its picture in place, while the picture is as it was.
    virtual void willCommit(Module& /*tool*/) {}
    // The tool has just committed onto the active document's picture; its fields still show
    // the settings it used. The application adds the step to the document's recipe.
    virtual void moduleDidCommit(const Module&) {}
    // The general pasteboard, which other programs read.
    virtual Pasteboard& pasteboard() = 0;
    // Saves the document as the application's Save does: into its file in the form its name
    // and compression choose, through Save As when it has no usable file. False when nothing
    // was saved.
    virtual bool autosaveImage(ImageFile& document) = 0;
    // The document's full picture has taken the place of its preview (see ImageFile::isComplete).
    virtual void documentDidComplete(ImageFile&) {}

    // The active tool's picture and its settings as an action description; nothing and
    // empty without a tool.
    std::shared_ptr<CompactBitmap> currentBitmap();
    std::string lumoraActionRepresentation();
    // The text of the key in the string table "Main"; a missing key is logged and answered
    // with itself.
    virtual std::string localizedString(const std::string& key);
};
