/*
 * Shows a bitmap in a window and keeps the zoom factor, view size, window frame, scroll position
 * and zoom chooser in step. The zoom operations work out a factor and a point to hold on to, then
 * pass through beginZoom, which resizes with window flushing off, a scroll, and endZoom, which
 * flushes the result. View coordinates are picture coordinates times zoom_, so a point must be
 * converted before beginZoom replaces zoom_.
 */
#include "document/BitmapController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "document/BitmapScroll.h"
#include "document/BitmapView.h"
#include "document/BitmapWindow.h"
#include "engine/CompactBitmap.h"
#include "platform/view/Matrix.h"

namespace {

// Marks the one row added for a factor that zoomTags lacks, so that it can be found and removed at
// the next zoom.
constexpr int temporaryTag = -1;
// The zoom factors offered, times 1000.
constexpr int zoomTags[] = {125, 250, 500, 1000, 2000, 4000};
// Applied where a factor is computed from a selection or an area; zoomToFactor itself takes what
// it is given.
constexpr double largestZoom = 32.0;

std::string zoomTitle(int tag) {
    char title[16];
    // Whole percent only: tag 125 reads "12%".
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
    // The action keeps a plain pointer to this controller, so it must not be sent once the
    // controller is gone.
    if (zoomPopup_) zoomPopup_->setAction([this](Control& sender) { zoomChanged(sender); });
}

// Frame and bounds get the same size, so the view does no scaling of its own coordinates. Needs
// view_, which initBitmap and beginZoom check first.
void BitmapController::setViewSize(Size size) {
    view_->setFrameSize(size);
    view_->setBoundsSize(size);
    viewDidResize();
}

// The bitmap must not be null. Sizes are set twice: first for the bitmap at full size but no
// smaller than the window's minimum, then for the zoom, with the frame held to the screen.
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
    // The old temporary row goes first, so that the search by title below cannot match it.
    for (int row = 0; row < items.numberOfRows(); ++row) {
        if (items.cellAtRow(row, 0)->tag() == temporaryTag) {
            items.removeRow(row);
            break;
        }
    }
    const int p = static_cast<int>(1000 * factor);
    const std::string title = zoomTitle(p);
    // Titles are compared, not tags: 505 reads "50%" and selects the row tagged 500.
    for (int row = 0; row < items.numberOfRows(); ++row) {
        if (items.cellAtRow(row, 0)->title() == title) {
            items.selectCellAtRow(row, 0);
            return;
        }
    }
    // Rows are in ascending order, so 750 goes in ahead of 1000 as "75%". A factor above the
    // largest tag gets no row.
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
    if (!beginZoom(factor, force)) return;
    scrollToCenterAt(static_cast<float>(factor * c.x), static_cast<float>(factor * c.y));
    endZoom();
}

// True means that flushing is now off and the caller must call endZoom; false means that there is
// nothing to undo.
bool BitmapController::beginZoom(double factor, bool force) {
    if (!bit_ || !view_ || !window_) return false;
    const int w0 = static_cast<int>(bit_->frame().width());
    const int h0 = static_cast<int>(bit_->frame().height());
    const double old = zoom_;
    zoom_ = factor;
    if (factor == old && !force) return false;
    updateZoomPopup(factor);

    // Rounds to whole units: 101 at factor 0.5 is 50.5 and becomes 51.
    const Size zoomed{static_cast<float>(static_cast<int>(factor * w0 + 0.5)),
                      static_cast<float>(static_cast<int>(factor * h0 + 0.5))};
    const Size f = window_->getFrameSize(zoomed);
    const Rect current = window_->frame();
    window_->disableFlushWindow();
    // The window shrinks to fit a smaller picture but is not enlarged for a bigger one.
    if (f.width < current.width() || f.height < current.height()) {
        Size size{std::min(f.width, current.width()), std::min(f.height, current.height())};
        correctFrameSize(&size);
        window_->sizeFrameFromDoc(size);
        // The origin is the bottom-left corner, so the old top edge is y plus height. Setting it
        // again keeps the top-left corner in place, which zoomAround relies on.
        window_->setFrameTopLeftPoint({current.x(), current.y() + current.height()});
    }
    setViewSize(zoomed);
    return true;
}

void BitmapController::endZoom() {
    window_->enableFlushWindow();
    window_->flushWindow();
}

// Keeps the centre of the visible area: a middle at x 300 under zoom 2 is picture x 150, and zoom
// 4 centres on 600.
void BitmapController::zoomToFactor(double factor, bool force) {
    const Rect v = view_ ? view_->visibleRect() : Rect();
    zoomToFactor(factor, force,
                 Point{static_cast<float>(v.midX() / zoom_), static_cast<float>(v.midY() / zoom_)});
}

void BitmapController::zoomToSelection(Rect r) {
    if (!view_) return;
    const Rect v = view_->visibleRect();
    // The larger ratio decides, so the whole selection fits. A 100 by 150 selection in a 400 by
    // 300 area gives k = 0.5 and doubles the zoom; an empty one gives k = 0 and ends at
    // largestZoom.
    const double k = std::max(r.width() / double(v.width()), r.height() / double(v.height()));
    const double factor = std::min(zoom_ / k, largestZoom);
    zoomToFactor(factor, false,
                 Point{static_cast<float>(r.midX() / zoom_), static_cast<float>(r.midY() / zoom_)});
}

void BitmapController::zoomChanged(Control& sender) {
    Cell* item = sender.selectedCell();
    // The temporary row stands for the zoom already in use, and its tag is no factor.
    if (!item || item->tag() == temporaryTag) return;
    zoomToFactor(item->tag() / 1000.0, false);
}

// The point is in view coordinates at the new zoom, so beginZoom must have resized the view
// already.
void BitmapController::scrollToCenterAt(float x, float y) {
    if (!view_ || !scroll_) return;
    const Rect v = view_->visibleRect();
    scrollClipTo(x - v.width() / 2, y - v.height() / 2);
}

void BitmapController::scrollClipTo(float ox, float oy) {
    if (!scroll_) return;
    // Negative origins become 0 before the offsets are added, then the sum is rounded to whole
    // units.
    const Point origin{static_cast<float>(static_cast<int>(std::max(0.0f, ox) + xOffs_ + 0.5f)),
                       static_cast<float>(static_cast<int>(std::max(0.0f, oy) + yOffs_ + 0.5f))};
    scroll_->scrollToPoint(origin);
    scroll_->reflectScrolledClipView();
    scroll_->tile();
}

// On a screen 1600 wide, a width of 1528 or more is cut to 1400, while 1500 stays. The minimum
// keeps a small screen, where seven eighths exceeds the threshold, from enlarging the frame.
void BitmapController::correctFrameSize(Size* size) const {
    const Size screen = window_ ? window_->screenSize() : Size{};
    if (size->width >= screen.width - 72) size->width = std::min(size->width, 7 * screen.width / 8);
    if (size->height >= screen.height - 72) size->height = std::min(size->height, 7 * screen.height / 8);
}

// The minimum is applied last, so it wins should the two limits conflict.
Size BitmapController::windowWillResize(BitmapWindow& window, Size proposed) const {
    const Size maximum = window.maxSize(), minimum = window.minSize();
    return {std::max(std::min(proposed.width, maximum.width), minimum.width),
            std::max(std::min(proposed.height, maximum.height), minimum.height)};
}

// Depends on zoomTags ascending: going up takes the first larger factor, going down the last
// smaller one. From 0.75 the steps are 1 and 0.5; past either end the zoom stays as it is.
double BitmapController::steppedZoom(double zoom, int direction) {
    // A factor within this of an item's counts as the item's.
    constexpr double near = 1e-9;
    double stepped = zoom;
    for (int tag : zoomTags) {
        const double factor = tag / 1000.0;
        if (direction > 0 && factor > zoom + near) return factor;
        if (direction < 0 && factor < zoom - near) stepped = factor;
    }
    return stepped;
}

double BitmapController::fitZoom(Size picture, Size area) {
    const int w0 = static_cast<int>(picture.width), h0 = static_cast<int>(picture.height);
    if (w0 <= 0 || h0 <= 0) return 1;
    // An 800 by 600 picture in a 400 by 450 area gives 0.5 and 0.75; the smaller lets both sides
    // fit. The lower limit leaves the longer side one unit.
    const double factor = std::min(std::floor(area.width) / w0, std::floor(area.height) / h0);
    // Never so small that the picture would vanish in an area with no room.
    return std::clamp(factor, 1.0 / std::max(w0, h0), largestZoom);
}

void BitmapController::zoomStep(int direction) { zoomToFactor(steppedZoom(zoom_, direction), false); }

void BitmapController::zoomToFit() {
    if (!bit_) return;
    zoomToFactor(fitZoom(bit_->frame().size, clipSize()), false);
}

Size BitmapController::clipSize() const {
    if (!window_) return {};
    const Size content = window_->contentRectForFrameRect(window_->frame()).size;
    // The scroll frame for an empty content is what the frame itself takes up, and it is
    // subtracted from the room available.
    const Size chrome = window_->scrollFrameSizeForContentSize({0, 0});
    return {std::max(0.0f, content.width - chrome.width),
            std::max(0.0f, content.height - window_->scrollViewOriginY() - chrome.height)};
}

// Zooms with p, in view coordinates, staying where it is on screen. With a 400 by 300 area at the
// origin, p (100, 200) and zoom 1 to 2, p moves to (200, 400) and the new origin is (100, 200),
// again 100 from the left and the top.
void BitmapController::zoomAround(double factor, Point p) {
    if (!view_) return;
    const Rect v = view_->visibleRect();
    // The window keeps its top-left corner, so the point keeps its distance from the top-left
    // corner of the visible area.
    const float fromLeft = p.x - v.x(), fromTop = v.maxY() - p.y;
    const double cx = p.x / zoom_, cy = p.y / zoom_;
    if (!beginZoom(factor, false)) return;
    // Read again because beginZoom may have shrunk the window.
    const float height = view_->visibleRect().height();
    scrollClipTo(static_cast<float>(factor * cx) - fromLeft, static_cast<float>(factor * cy) + fromTop - height);
    endZoom();
}
