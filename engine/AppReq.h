#pragma once

#include <memory>

#include "engine/ModuleDocument.h"

class CompactBitmap;
class Module;

// The requests the engine makes of the application: the active document and its picture, a
// redraw of the main window, marking it edited. The desktop application answers them from its
// windows; clarivo-cli and the tests answer them from a HeadlessContext.
class AppReq {
public:
    virtual ~AppReq() = default;

    // The process-wide answerer; nullptr until one is installed.
    static AppReq* current();
    static void setCurrent(AppReq* requests);

    virtual std::shared_ptr<CompactBitmap> activeBitmap() = 0;
    virtual ModuleDocument* activeImageFile() = 0;
    virtual Module* activeModule() = 0;
    // Redraws the main document window; nothing without one.
    virtual void drawMainWindow() = 0;
    // Marks the main document window edited (after a commit); nothing without one.
    virtual void setMainWindowEdited() = 0;
};
