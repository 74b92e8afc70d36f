#pragma once

#include "platform/foundation/Geometry.h"
#include "toolkit/InspectorBox.h"
#include "toolkit/InspectorOwner.h"

#include <memory>
#include <string>
#include <vector>

class CompactBitmap;
class Control;
class ThreadPool;

// The base of the adjustment tools. It follows the active document's picture, draws the live
// preview of the visible part — processed on one side of the document's divider, original on
// the other, with the divider line and the "Current"/"Original" labels — and commits the tool
// to the whole picture in place.
//
// A tool keeps its parameters in tables computed in parametersChanged() and overrides
// processRowAt(), which reads source() and writes destination() at the same byte offsets: in
// preview they are two stores of the visible size, in commit both are the picture itself.
class Module : public InspectorOwner,
               public InspectorWillChangeTo,
               public InspectorDidChangeTo,
               public InspectorWillEnd {
public:
    Module();
    ~Module() override;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The interface (box of controls) of the tool; empty for the base.
    virtual std::string nibName() const;
    // Returns the controls to their defaults, then recomputes.
    virtual void resetInspector();
    // The handle of the tool's box, made by the GUI when it builds the box; nullptr without one.
    InspectorBox* inspectorBox() const { return inspectorBox_.get(); }
    void setInspectorBox(std::unique_ptr<InspectorBox> box) { inspectorBox_ = std::move(box); }

    // The tool inspector's delegate calls.
    InspectorBox* inspectorWillChangeTo(Inspector* inspector, InspectorBox* box) override;
    void inspectorDidChangeTo(Inspector* inspector, InspectorBox* box) override;
    void inspectorWillEnd(Inspector* inspector, InspectorBox* box) override;

    void contextSwitch();
    void moduleDidActivate();
    virtual void moduleWillDeactivate();

    const std::shared_ptr<CompactBitmap>& currentBitmap() const { return currentBitmap_; }
    void setCurrentBitmap(std::shared_ptr<CompactBitmap> bitmap);
    Rect frame() const { return frame_; }
    void setFrame(Rect frame) { frame_ = frame; }
    int pixelsWide() const { return pixelsWide_; }
    void setPixelsWide(int width) { pixelsWide_ = width; }
    int pixelsHigh() const { return pixelsHigh_; }
    void setPixelsHigh(int height) { pixelsHigh_ = height; }
    const std::shared_ptr<CompactBitmap>& source() const { return source_; }
    const std::shared_ptr<CompactBitmap>& destination() const { return destination_; }

    // Hooks: data derived from the whole picture, from the source, and the tables.
    virtual void currentBitmapChanged(const void* sender);
    virtual void sourceChanged(const void* sender);
    virtual void parametersChanged(const void* sender);

    void reset(const void* sender);
    void commit(const void* sender);

    void insertDivider(double a, double b, double d);
    void insertLabel(double a, double b, double d, int align);
    void insertLabels(double a, double b, double d);
    void copyRowAt(int x, int y, int count);
    // The base tool writes the colour negative.
    virtual void processRowAt(int x, int y, int count);
    void process();
    void draw();
    void drawAt(Point p);

    // The settings as an action description for the sibling editor; empty for the base.
    virtual std::string lumoraActionRepresentation() const;

    // Names of the tool's text fields, in the order of the cells of its fieldControl() (along
    // the rows of a matrix), and typing a text into one as a user would: the cell is selected
    // and takes the text, and "NSControlTextDidChangeNotification" goes out with the control as
    // its object, so the tool's handler runs. False for a name the tool does not have.
    virtual std::vector<std::string> fieldNames() const;
    bool typeIntoField(const std::string& field, const std::string& text);
    // The text the field shows now; empty for a name the tool does not have.
    std::string fieldText(const std::string& field) const;

    // The label images shared by all tools, loaded once from the resources.
    static const std::shared_ptr<CompactBitmap>& currentLabel();
    static const std::shared_ptr<CompactBitmap>& originalLabel();

protected:
    // The control (a matrix, or a single field) holding the tool's text fields.
    virtual Control* fieldControl() const;
    // The row work of commit, source and destination being the picture: processRowAt over
    // every row, in bands of rows on the pool at once. Rows are independent: a tool reads only
    // its own row, its tables and data at the same offsets.
    virtual void commitRows(ThreadPool& pool);
    // A preview store of the size (at least 1 × 1), one a tool gave up where there is one: its
    // pixels and frame are left over, to be filled.
    static std::shared_ptr<CompactBitmap> previewStore(int pixelsWide, int pixelsHigh);
    // Hands a preview store nobody else holds to the next previewStore of its size; the
    // pointer is empty after.
    void giveUpStore(std::shared_ptr<CompactBitmap>& store);

private:
    void dropStores();
    // Where the field's cell sits in fieldControl(); false for a name the tool does not have.
    bool fieldPosition(const std::string& field, int* row, int* column) const;

    std::shared_ptr<CompactBitmap> currentBitmap_;
    std::shared_ptr<CompactBitmap> source_;
    std::shared_ptr<CompactBitmap> destination_;
    Rect frame_;
    Rect sourceFrame_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    std::unique_ptr<InspectorBox> inspectorBox_;
};
