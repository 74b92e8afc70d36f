#pragma once

#include <memory>

class CompactBitmap;
class Module;

// What a module asks of the document it works on: the divider as the line A·x + B·y = D in
// the pixel grid of the preview (x the column, y the row from the top; (A, B) never (0, 0))
// and whether the divider line and the labels are drawn.
class ModuleDocument {
public:
    virtual ~ModuleDocument() = default;
    virtual double dividerA() = 0;
    virtual double dividerB() = 0;
    virtual double dividerD() = 0;
    virtual bool showsDivider() = 0;
    virtual bool showsLabels() = 0;
};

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
