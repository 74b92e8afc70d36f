#pragma once

#include <memory>

#include "platform/foundation/Data.h"
#include "platform/foundation/Geometry.h"
#include "platform/view/Graphics.h"
#include "platform/view/View.h"

class CompactBitmap;
class DisplayTransform;
class ImageMetadata;
class ImageFile;
class Module;

// The view of a document window: every redraw hands the whole visible rectangle to the
// active module, which renders that part of the picture at screen resolution, adjusted on one
// side of the divider, and puts it into the view. Its frame and bounds are the zoomed picture
// size; view coordinates are picture coordinates times the zoom, y up.
class BitmapView : public View {
public:
    BitmapView();
    ~BitmapView() override;

    bool isOpaque() const override { return true; }
    bool acceptsFirstResponder() const override { return false; }
    bool acceptsFirstMouse(const Event*) const override { return false; }

    // The white background.
    static Graphics::Color backgroundColor() { return {1, 1, 1, 1}; }
    Graphics::Color background() const { return bground_; }

    const std::shared_ptr<CompactBitmap>& bitmap() const { return bit_; }
    void setBitmap(std::shared_ptr<CompactBitmap> bitmap) { bit_ = std::move(bitmap); }
    ImageFile* owner() const { return owner_; }
    void setOwner(ImageFile* owner) { owner_ = owner; }

    // Device pixels per view unit of the screen the view is on; the module renders that many
    // times as many pixels for the same picture part. 1 unless the window system says more.
    double backingScaleFactor() const { return backingScale_; }
    void setBackingScaleFactor(double scale) { backingScale_ = scale > 1 ? scale : 1; }

    void drawRect(Rect rect) override;
    // Called at the end of every drawing.
    virtual void afterDisplay() {}

    // One redraw of the visible rectangle (view coordinates) at the zoom through the module:
    // its output size, the picture part and the drawing, at `scale` device pixels per unit.
    static void drawThroughModule(Module& module, Rect visible, double zoom, double scale = 1);

    // The conversion of the picture's colours to the window's screen, made once for the
    // picture's profile and the screen's; nullptr when nothing is converted.
    const DisplayTransform* displayTransform();

private:
    std::shared_ptr<CompactBitmap> bit_;
    ImageFile* owner_ = nullptr;
    Graphics::Color bground_ = backgroundColor();
    double backingScale_ = 1;
    std::shared_ptr<const DisplayTransform> transform_;
    bool transformMade_ = false;
    std::shared_ptr<const ImageMetadata> transformPicture_;
    std::shared_ptr<const Data> transformScreen_;
};
