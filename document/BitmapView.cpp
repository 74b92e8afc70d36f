/*
 * Draws the visible part of the zoomed picture by way of the active module. drawRect sets the
 * display transform on the current graphics, then drawThroughModule gives the module its output
 * size and picture part before asking it to draw. The transform is cached in the view and made
 * anew when the picture's metadata or the screen's profile is another object.
 */
#include "document/BitmapView.h"

#include "document/BitmapWindow.h"
#include "document/ImageFile.h"
#include "engine/AppReq.h"
#include "engine/CompactBitmap.h"
#include "engine/Module.h"
#include "platform/image/ImageMetadata.h"
#include "platform/view/DisplayTransform.h"
#include "platform/view/Graphics.h"

BitmapView::BitmapView() = default;

BitmapView::~BitmapView() = default;

void BitmapView::drawRect(Rect) {
    AppReq* requests = AppReq::current();
    Module* module = requests ? requests->activeModule() : nullptr;
    // Without an active module or an owner nothing is painted, and afterDisplay is not called
    // either.
    if (!module || !owner_) return;
    Graphics* graphics = Graphics::current();
    if (graphics) {
        graphics->save();
        graphics->setDisplayTransform(displayTransform());
    }
    drawThroughModule(*module, visibleRect(), owner_->zoom(), backingScale_);
    if (graphics) graphics->restore();
    afterDisplay();
}

const DisplayTransform* BitmapView::displayTransform() {
    std::shared_ptr<const ImageMetadata> picture = bit_ ? bit_->metadata() : nullptr;
    std::shared_ptr<const Data> screen = owner_ && owner_->window() ? owner_->window()->screenProfile() : nullptr;
    // The pointers are compared, not the profile bytes. Holding both objects keeps them alive, so
    // a new one cannot turn up at an old address and pass for it.
    if (!transformMade_ || picture != transformPicture_ || screen != transformScreen_) {
        transform_ = picture ? DisplayTransform::initWithProfiles(picture->iccProfile(), screen ? *screen : Data())
                             : nullptr;
        transformMade_ = true;
        transformPicture_ = std::move(picture);
        transformScreen_ = std::move(screen);
    }
    return transform_.get();
}

void BitmapView::drawThroughModule(Module& module, Rect v, double zoom, double scale) {
    module.setPixelsWide(static_cast<int>(scale * v.width()));
    module.setPixelsHigh(static_cast<int>(scale * v.height()));
    // At zoom 2, a visible rectangle of 400 by 300 at (100, 50) is the picture part of 200 by 150
    // at (50, 25); at scale 2 it is rendered into 800 by 600 pixels.
    module.setFrame(Rect(static_cast<float>(v.x() / zoom), static_cast<float>(v.y() / zoom),
                         static_cast<float>(v.width() / zoom), static_cast<float>(v.height() / zoom)));
    if (scale == 1) {
        module.drawAt(v.origin);
        return;
    }
    // The module draws one unit per device pixel; the drawing is scaled back to view units.
    Graphics* graphics = Graphics::current();
    if (graphics) {
        graphics->save();
        graphics->scale(static_cast<float>(1 / scale), static_cast<float>(1 / scale));
    }
    // The origin is multiplied by the scale because the graphics now shrinks by it: at scale 2,
    // (100, 50) is passed as (200, 100) and lands at (100, 50) again.
    module.drawAt(Point{static_cast<float>(scale * v.x()), static_cast<float>(scale * v.y())});
    if (graphics) graphics->restore();
}
