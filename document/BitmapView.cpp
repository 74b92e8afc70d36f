#include "document/BitmapView.h"

#include "document/ImageFile.h"
#include "engine/AppReq.h"
#include "engine/CompactBitmap.h"
#include "engine/Module.h"
#include "platform/view/Graphics.h"

BitmapView::BitmapView() = default;

BitmapView::~BitmapView() = default;

void BitmapView::drawRect(Rect) {
    AppReq* requests = AppReq::current();
    Module* module = requests ? requests->activeModule() : nullptr;
    if (!module || !owner_) return;
    drawThroughModule(*module, visibleRect(), owner_->zoom(), backingScale_);
    afterDisplay();
}

void BitmapView::drawThroughModule(Module& module, Rect v, double zoom, double scale) {
    module.setPixelsWide(static_cast<int>(scale * v.width()));
    module.setPixelsHigh(static_cast<int>(scale * v.height()));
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
    module.drawAt(Point{static_cast<float>(scale * v.x()), static_cast<float>(scale * v.y())});
    if (graphics) graphics->restore();
}
