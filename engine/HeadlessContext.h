#pragma once

#include "engine/AppReq.h"
#include "platform/foundation/MemoryPasteboard.h"

// The application and its one document without a window: a picture, a divider and the two
// display switches, for clarivo-cli and the tests. Installs itself as the AppReq answerer while
// it lives. "Drawing the main window" is counted; there is no document window, so the visible
// rectangle is zero, the zoom 1 and nothing is ever saved; the pasteboard is in memory.
class HeadlessContext : public AppReq, public ModuleDocument {
public:
    HeadlessContext();
    ~HeadlessContext() override;
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    void setBitmap(std::shared_ptr<CompactBitmap> bitmap) { bitmap_ = std::move(bitmap); }
    void setModule(Module* module) { module_ = module; }
    // The divider in corner coordinates, as the document hands it to modules.
    void setDivider(double a, double b, double d) { a_ = a, b_ = b, d_ = d; }
    void setShowsDivider(bool flag) { showsDivider_ = flag; }
    void setShowsLabels(bool flag) { showsLabels_ = flag; }

    int redrawCount() const { return redraws_; }
    bool isEdited() const { return edited_; }

    ImageWindow* documentWindow() override { return nullptr; }
    std::shared_ptr<CompactBitmap> activeBitmap() override { return bitmap_; }
    ModuleDocument* activeImageFile() override { return bitmap_ ? this : nullptr; }
    Module* activeModule() override { return module_; }
    Rect visibleRectangle() override { return Rect(); }
    double zoom() override { return 1; }
    void drawMainWindow() override { ++redraws_; }
    void setMainWindowEdited() override { edited_ = bitmap_ != nullptr; }
    Pasteboard& pasteboard() override { return pasteboard_; }
    bool autosaveImage(ImageFile&) override { return false; }

    double dividerA() override { return a_; }
    double dividerB() override { return b_; }
    double dividerD() override { return d_; }
    bool showsDivider() override { return showsDivider_; }
    bool showsLabels() override { return showsLabels_; }

private:
    AppReq* previous_;
    std::shared_ptr<CompactBitmap> bitmap_;
    Module* module_ = nullptr;
    double a_ = 1, b_ = 0, d_ = 0;
    bool showsDivider_ = true, showsLabels_ = true;
    MemoryPasteboard pasteboard_;
    int redraws_ = 0;
    bool edited_ = false;
};
