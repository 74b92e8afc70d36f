#include "document/BitmapController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "document/BitmapScroll.h"
#include "document/BitmapView.h"
#include "document/BitmapWindow.h"
#include "engine/CompactBitmap.h"
#include "platform/view/Matrix.h"

namespace {

constexpr int temporaryTag = -1;
// The zoom factors offered, times 1000.
constexpr int zoomTags[] = {125, 250, 500, 1000, 2000, 4000};
constexpr double largestZoom = 32.0;

std::string zoomTitle(int tag) {
    char title[16];
    std::snprintf(title, sizeof title, "%d%%", tag / 10);
    return title;
}

}  // namespace

std::shared_ptr<Matrix> BitmapController::zoomItems() {
    auto items = std::make_shared<Matrix>(0, 1);
    for (int tag : zoomTags) {
        items->addRow();
        Cell* item = items->cellAtRow(items->numberOfRows() - 1, 0);
        item->setTag(tag);
        item->setTitle(zoomTitle(tag));
    }
    return items;
}

BitmapController::BitmapController() = default;

BitmapController::~BitmapController() = default;

bool BitmapController::init() {
    zoom_ = 1;
    bit_.reset();
    xOffs_ = yOffs_ = 0;
    return true;
}

void BitmapController::setZoomPopup(std::shared_ptr<Matrix> popup) {
    zoomPopup_ = std::move(popup);
    if (zoomPopup_) zoomPopup_->setAction([this](Control& sender) { zoomChanged(sender); });
}

void BitmapController::setViewSize(Size size) {
    view_->setFrameSize(size);
    view_->setBoundsSize(size);
    viewDidResize();
}

bool BitmapController::initBitmap(std::shared_ptr<CompactBitmap> bitmap) {
    if (!init() || !view_ || !window_) return false;
    bit_ = std::move(bitmap);
    const float pw = static_cast<float>(bit_->pixelsWide());
    const float ph = static_cast<float>(bit_->pixelsHigh());
    const Size minimum = window_->minSize();
    const Size least{std::max(pw, minimum.width), std::max(ph, minimum.height)};
    setViewSize(least);
    window_->sizeFrameFromDoc(window_->getFrameSize(least));

    const float z = static_cast<float>(zoom_);
    Size frame = window_->getFrameSize({z * pw, z * ph});
    correctFrameSize(&frame);
    window_->sizeFrameFromDoc(frame);
    setViewSize({z * pw, z * ph});

    view_->setBitmap(bit_);
    window_->setTitle("");
    if (scroll_) scroll_->setScrollsDynamically(liveScrollers());
    return true;
}

void BitmapController::updateZoomPopup(double factor) {
    if (!zoomPopup_) return;
    Matrix& items = *zoomPopup_;
    for (int row = 0; row < items.numberOfRows(); ++row) {
        if (items.cellAtRow(row, 0)->tag() == temporaryTag) {
            items.removeRow(row);
            break;
        }
    }
    const int p = static_cast<int>(1000 * factor);
    const std::string title = zoomTitle(p);
    for (int row = 0; row < items.numberOfRows(); ++row) {
        if (items.cellAtRow(row, 0)->title() == title) {
            items.selectCellAtRow(row, 0);
            return;
        }
    }
    for (int row = 0; row < items.numberOfRows(); ++row) {
        if (items.cellAtRow(row, 0)->tag() > p) {
            items.insertRow(row);
            Cell* item = items.cellAtRow(row, 0);
            item->setTitle(title);
            item->setTag(temporaryTag);
            // The chooser shows the factor in use, not the item it was last set to.
            items.selectCellAtRow(row, 0);
            return;
        }
    }
}

void BitmapController::zoomToFactor(double factor, bool force, Point c) {
    if (!bit_ || !view_ || !window_) return;
    const int w0 = static_cast<int>(bit_->frame().width());
    const int h0 = static_cast<int>(bit_->frame().height());
    const double old = zoom_;
    zoom_ = factor;
    if (factor == old && !force) return;
    updateZoomPopup(factor);

    const Size zoomed{static_cast<float>(static_cast<int>(factor * w0 + 0.5)),
                      static_cast<float>(static_cast<int>(factor * h0 + 0.5))};
    const Size f = window_->getFrameSize(zoomed);
    const Rect current = window_->frame();
    window_->disableFlushWindow();
    if (f.width < current.width() || f.height < current.height()) {
        Size size{std::min(f.width, current.width()), std::min(f.height, current.height())};
        correctFrameSize(&size);
        window_->sizeFrameFromDoc(size);
        window_->setFrameTopLeftPoint({current.x(), current.y() + current.height()});
    }
    setViewSize(zoomed);
    scrollToCenterAt(static_cast<float>(factor * c.x), static_cast<float>(factor * c.y));
    window_->enableFlushWindow();
    window_->flushWindow();
}

void BitmapController::zoomToFactor(double factor, bool force) {
    const Rect v = view_ ? view_->visibleRect() : Rect();
    zoomToFactor(factor, force,
                 Point{static_cast<float>(v.midX() / zoom_), static_cast<float>(v.midY() / zoom_)});
}

void BitmapController::zoomToSelection(Rect r) {
    if (!view_) return;
    const Rect v = view_->visibleRect();
    const double k = std::max(r.width() / double(v.width()), r.height() / double(v.height()));
    const double factor = std::min(zoom_ / k, largestZoom);
    zoomToFactor(factor, false,
                 Point{static_cast<float>(r.midX() / zoom_), static_cast<float>(r.midY() / zoom_)});
}

void BitmapController::zoomChanged(Control& sender) {
    Cell* item = sender.selectedCell();
    if (!item || item->tag() == temporaryTag) return;
    zoomToFactor(item->tag() / 1000.0, false);
}

void BitmapController::scrollToCenterAt(float x, float y) {
    if (!view_ || !scroll_) return;
    const Rect v = view_->visibleRect();
    const float ox = std::max(0.0f, x - v.width() / 2);
    const float oy = std::max(0.0f, y - v.height() / 2);
    const Point origin{static_cast<float>(static_cast<int>(ox + xOffs_ + 0.5f)),
                       static_cast<float>(static_cast<int>(oy + yOffs_ + 0.5f))};
    scroll_->scrollToPoint(origin);
    scroll_->reflectScrolledClipView();
    scroll_->tile();
}

void BitmapController::correctFrameSize(Size* size) const {
    const Size screen = window_ ? window_->screenSize() : Size{};
    if (size->width >= screen.width - 72) size->width = std::min(size->width, 7 * screen.width / 8);
    if (size->height >= screen.height - 72) size->height = std::min(size->height, 7 * screen.height / 8);
}

Size BitmapController::windowWillResize(BitmapWindow& window, Size proposed) const {
    const Size maximum = window.maxSize(), minimum = window.minSize();
    return {std::max(std::min(proposed.width, maximum.width), minimum.width),
            std::max(std::min(proposed.height, maximum.height), minimum.height)};
}
