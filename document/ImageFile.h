#pragma once

#include <functional>
#include <memory>
#include <string>

#include "document/BitmapController.h"
#include "document/CommitHistory.h"
#include "document/Divider.h"
#include "engine/ModuleDocument.h"
#include "engine/Recipe.h"
#include "platform/foundation/Data.h"

class BitmapDecoding;
class BitmapImageRep;
class ImageRep;
class Pasteboard;

// The document: one open picture with its pixel store, the file it came from and that file's
// TIFF compression (for a later Save), whether it can be reverted, and the before/after
// divider of its window. A document lives as long as its window, which owns it.
//
// Divider points are view coordinates relative to the lower-left corner of the visible area.
class ImageFile : public BitmapController, public ModuleDocument {
public:
    // Makes the document's window ("Image.nib"): connects the window (an ImageWindow that
    // takes a share of the document), the scroll view, the view and the zoom pop-up. False
    // when it cannot; the window system installs one.
    using InterfaceLoader = std::function<bool(const std::shared_ptr<ImageFile>& owner)>;
    static void setInterfaceLoader(InterfaceLoader loader);

    // Each answers the document on screen, nullptr (and no window) when no picture could be
    // read. The window holds the document; the answer is a share of it.
    static std::shared_ptr<ImageFile> initWithContentsOfFile(const std::string& path);
    static std::shared_ptr<ImageFile> initWithContentsOfPasteboard(Pasteboard& pasteboard);
    static std::shared_ptr<ImageFile> initWithBitmap(std::shared_ptr<CompactBitmap> bitmap,
                                                     const std::string& name);
    // Opens the file as initWithContentsOfFile does, except that a vector picture is rendered
    // while the run loop goes on (EPSRendering) and its document opens when rendering ends.
    // opened runs with each document that opens: at once for a bitmap file, from the run loop
    // for a vector picture. False (and one log line) when no document will open; a rendering
    // that fails later logs why.
    static bool openContentsOfFile(const std::string& path,
                                   std::function<void(ImageFile& document)> opened = {});

    ~ImageFile() override;

    // False while the window shows a JPEG file's picture decoded at the scale it is shown at
    // and the full picture decodes beside the run loop (BitmapDecoding): until it is there
    // nothing commits onto, saves, copies or reverts the document. When the full picture comes
    // it takes the preview's place and is drawn; a file whose full picture cannot be decoded
    // closes its window (the decoder logs why). Large JPEG files open so: those whose initial
    // zoom is at most 1/2.
    bool isComplete() const override { return !fullDecoding_; }

    // The picture of a file, a pasteboard (any picture type the decoders read) or a
    // representation, nullptr when there is none; the document keeps the compression: a
    // bitmap's own, LZW (5, 0) for a rendered picture.
    std::shared_ptr<CompactBitmap> bitmapForFile(const std::string& path);
    std::shared_ptr<CompactBitmap> bitmapForPasteboard(Pasteboard& pasteboard);
    std::shared_ptr<CompactBitmap> bitmapForRepresentation(std::shared_ptr<ImageRep> rep);

    bool initBitmap(std::shared_ptr<CompactBitmap> bitmap) override;

    const std::string& filename() const { return fname_; }
    const std::string& origFilename() const { return orig_; }
    void setFilename(const std::string& name);
    bool isRevertable() const { return revertable_; }
    void makeRevertable();
    void getCompression(int* compression, float* factor) const;
    // The initial zoom on this screen: 1, 1/2, 1/4 or 1/8.
    double autozoomFactor();
    void replaceBitmap(std::shared_ptr<CompactBitmap> bitmap);
    // Closes the window without the prompt for unsaved changes; the history goes at once.
    void close();

    // The commits to undo and redo. Undo and Redo put the picture back, redraw it through the
    // active tool (whose settings stay) and set the edited mark unless the picture is the one
    // last saved or opened. False when there was nothing to take.
    CommitHistory& history() { return history_; }
    bool undo();
    bool redo();
    bool windowShouldClose() const { return true; }
    // The tools committed on the picture since it was read (a Revert reads a new document).
    Recipe& recipe() { return recipe_; }

    // The divider over the visible area (see Divider).
    void normalizeDivider() { divider_.normalize(); }
    double dividerA() override;
    double dividerB() override;
    // In corner coordinates, as modules use it: in the preview's pixel grid, which has
    // backingScaleFactor() pixels per view unit.
    double dividerD() override;
    bool isRotationMode(Point p);
    Point rotationAnchor();
    void moveDividerTo(Point p);
    void rotateDividerTo(Point p, Point anchor);

    // Whether divider and labels are drawn: the document's switch with the two display
    // preferences, read afresh at every call.
    bool showsDivider() override;
    bool showsLabels() override;
    void toggleDivider() { showsDividerSwitch_ = !showsDividerSwitch_; }

protected:
    bool init() override;

private:
    ImageFile() = default;
    static std::shared_ptr<ImageFile> make();
    // The common constructor's steps; false when there is no picture.
    bool initWithBitmapNamed(std::shared_ptr<CompactBitmap> bitmap, const std::string& name);
    // The document of a file's picture, revertable; nullptr when there is none.
    static std::shared_ptr<ImageFile> fileDocument(const std::string& path,
                                                   std::shared_ptr<ImageRep> rep);
    // A JPEG file's document: at once for a small picture, through a preview for a large one.
    static std::shared_ptr<ImageFile> jpegDocument(const std::string& path, std::shared_ptr<const Data> data);
    void fullPictureArrived(std::shared_ptr<BitmapImageRep> picture);
    double autozoomFactor(Size frame);
    Size visibleSize() const;
    static void redraw();
    bool takeStep(bool (CommitHistory::*step)(CompactBitmap&));

    std::weak_ptr<ImageFile> self_;
    bool revertable_ = false;
    std::string fname_;
    std::string orig_;
    Divider divider_;
    bool showsDividerSwitch_ = false;
    int orgCompression_ = 0;
    float orgFactor_ = 0;
    Recipe recipe_;
    CommitHistory history_;
    std::shared_ptr<BitmapDecoding> fullDecoding_;
};
