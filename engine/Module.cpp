/*
 * Applies a tool's adjustment to pixels in two ways that share processRowAt(). For the preview,
 * drawAt() keeps a view-sized cut of the picture in source_, and process() fills destination_ from
 * it, adjusted on one side of the divider and copied on the other, with divider and labels on top.
 * For a commit, source_ and destination_ both become the picture itself and its rows are processed
 * in place on a thread pool. An override of processRowAt() must therefore work in place and for
 * several rows at once. Preview stores no longer needed go to a spare list shared by the modules.
 */
#include "engine/Module.h"

#include "engine/AppReq.h"
#include "engine/CompactBitmap.h"
#include "engine/ModuleDocument.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ThreadPool.h"
#include "platform/view/Matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Gives nullptr for a missing or unreadable resource; insertLabel() then draws nothing.
std::shared_ptr<CompactBitmap> loadLabel(const char* name) {
    std::string path = Bundle::mainBundle().pathForResource(name, "tiff");
    return path.empty() ? nullptr : CompactBitmap::initWithContentsOfFile(path);
}

ModuleDocument* activeDocument() {
    AppReq* requests = AppReq::current();
    return requests ? requests->activeImageFile() : nullptr;
}

// A column position clamped to 0 … limit; NaN counts as 0.
double clampColumn(double x, double limit) { return x > limit ? limit : (x > 0 ? x : 0); }

// Preview stores a tool gave up when it stopped or its picture changed, for the next preview of
// the same size (the next tool's, as a user goes from tool to tool): a few, of the view's size.
std::vector<std::shared_ptr<CompactBitmap>>& spareStores() {
    static std::vector<std::shared_ptr<CompactBitmap>> spares;
    return spares;
}
constexpr size_t maximumSpares = 3;

// Coverage of a pixel at distance d from a line about 1.5 pixels wide with a 1-pixel soft edge.
double coverage(double d) { return d < 0.75 ? 1.0 : (d <= 1.75 ? 1.75 - d : 0.0); }

}  // namespace

// Both labels are loaded here, so that the first preview need not wait for the files.
Module::Module() {
    currentLabel();
    originalLabel();
}

// The observer blocks capture this, so none may stay registered once the module is gone.
Module::~Module() { NotificationCenter::defaultCenter().removeObserver(this); }

std::string Module::nibName() const { return std::string(); }

void Module::resetInspector() { parametersChanged(this); }

InspectorBox* Module::inspectorWillChangeTo(Inspector*, InspectorBox* box) { return box; }

// The picture is set before activation, because moduleDidActivate() calls parametersChanged(),
// which asks for a redraw that needs it.
void Module::inspectorDidChangeTo(Inspector*, InspectorBox*) {
    AppReq* requests = AppReq::current();
    setCurrentBitmap(requests ? requests->activeBitmap() : nullptr);
    moduleDidActivate();
}

void Module::inspectorWillEnd(Inspector*, InspectorBox*) { moduleWillDeactivate(); }

void Module::contextSwitch() {
    AppReq* requests = AppReq::current();
    setCurrentBitmap(requests ? requests->activeBitmap() : nullptr);
    if (requests) requests->drawMainWindow();
}

void Module::moduleDidActivate() {
    NotificationCenter::defaultCenter().addObserver(this, "ContextSwitch", nullptr,
                                                    [this](const Notification&) { contextSwitch(); });
    parametersChanged(this);
}

// The stores go first, while currentBitmap_ is still there for giveUpStore() to compare with. The
// picture is released directly, so currentBitmapChanged() is not called.
void Module::moduleWillDeactivate() {
    NotificationCenter::defaultCenter().removeObserver(this, "ContextSwitch", nullptr);
    dropStores();
    currentBitmap_.reset();
}

void Module::setCurrentBitmap(std::shared_ptr<CompactBitmap> bitmap) {
    // Dropped even when the same bitmap is set again, so the next drawAt() cuts the preview
    // afresh; currentBitmapChanged() is called only for a different bitmap.
    dropStores();
    if (bitmap != currentBitmap_) {
        currentBitmap_ = std::move(bitmap);
        currentBitmapChanged(this);
    }
    if (!currentBitmap_) spareStores().clear();  // no picture left to preview
}

void Module::currentBitmapChanged(const void*) {}

void Module::sourceChanged(const void*) {}

// The redraw leads back to drawAt(), which runs process() with the new parameters. Overrides that
// keep derived tables rebuild them first and then call this.
void Module::parametersChanged(const void*) {
    if (AppReq* requests = AppReq::current()) requests->drawMainWindow();
}

void Module::reset(const void*) { resetInspector(); }

// Applies the adjustment to the full picture. The preview's size and frame are saved and replaced
// by the picture's for the duration, so that code reading them in sourceChanged() or
// processRowAt() sees full-size values. Nothing happens while the active document is incomplete.
void Module::commit(const void* sender) {
    const int w = currentBitmap_ ? currentBitmap_->pixelsWide() : 0;
    const int h = currentBitmap_ ? currentBitmap_->pixelsHigh() : 0;
    const int savedWide = pixelsWide_, savedHigh = pixelsHigh_;
    const Rect savedFrame = frame_;
    AppReq* requests = AppReq::current();
    if (ModuleDocument* document = requests ? requests->activeImageFile() : nullptr; document && !document->isComplete())
        return;
    // Called before any pixel changes, the last moment at which the picture still has its old
    // content.
    if (requests && currentBitmap_) requests->willCommit(*this);
    pixelsWide_ = w;
    pixelsHigh_ = h;
    frame_ = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));

    // Source and destination are the same buffer from here on: each row is read and overwritten in
    // place.
    source_ = currentBitmap_;
    destination_ = currentBitmap_;
    sourceChanged(sender);
    if (currentBitmap_) {
        ThreadPool pool;
        commitRows(pool);
    }

    pixelsWide_ = savedWide;
    pixelsHigh_ = savedHigh;
    frame_ = savedFrame;
    // Lets go of the picture without putting it among the spares. The next drawAt() then finds no
    // source and cuts a new preview from the changed pixels.
    dropStores();
    sourceChanged(sender);

    if (requests) {
        if (currentBitmap_) requests->moduleDidCommit(*this);
        requests->setMainWindowEdited();
    }
    // The bitmap is the same object with new pixels, which setCurrentBitmap() would not notice, so
    // anything derived from it is refreshed here.
    currentBitmapChanged(sender);
    // Comes last: with the old settings kept, the preview would apply them a second time to the
    // committed pixels.
    reset(sender);
}

// Each range covers whole rows of its own, so no two ranges write the same pixel. processRowAt()
// must not change state shared between rows.
void Module::commitRows(ThreadPool& pool) {
    const int w = currentBitmap_->pixelsWide();
    pool.forEachRange(currentBitmap_->pixelsHigh(), [&](int, int first, int end) {
        for (int y = first; y < end; ++y) processRowAt(0, y, w);
    });
}

// Draws a white line where a·x + b·y = d, over a shadow that is the same line moved right and
// down. Expects (a, b) of length 1, so that the expression gives distances in pixels, and a other
// than 0, as it divides by it; process() sees to both.
void Module::insertDivider(double a, double b, double d) {
    ModuleDocument* document = activeDocument();
    if (!destination_ || !document || !document->showsDivider()) return;
    const int w = destination_->pixelsWide(), h = destination_->pixelsHigh();
    const int stride = destination_->bytesPerRow();
    uint8_t* pixels = destination_->bitmapData();
    // The shift in x and in y, about 2.12, which makes the shadow's offset 3 pixels along the
    // diagonal.
    const double s = 1.5 * std::sqrt(2.0);
    const double last = w - 1;

    for (int y = 0; y < h; ++y) {
        // The columns where this row meets the line (p0, p1) and the shadow (p2, p3), out to
        // distance 1.75, where coverage() reaches 0. With a = 1, b near 0 and d = 100 they are
        // 98.25, 101.75, 100.37 and 103.87, so columns 98 to 104 are visited. Minimum and maximum
        // are taken because a negative a reverses the order.
        const double p0 = (d - 1.75 - b * y) / a;
        const double p1 = (d + 1.75 - b * y) / a;
        const double p2 = s + (d - 1.75 - b * (y - s)) / a;
        const double p3 = s + (d + 1.75 - b * (y - s)) / a;
        const double lo = clampColumn(std::min({p0, p1, p2, p3}), last);
        const double hi = clampColumn(std::max({p0, p1, p2, p3}), last);
        const int first = static_cast<int>(std::floor(lo));
        const int end = static_cast<int>(std::ceil(hi));
        uint8_t* row = pixels + static_cast<size_t>(y) * stride;
        for (int x = first; x <= end; ++x) {
            const double k1 = coverage(std::fabs(a * (x - s) + b * (y - s) - d));
            const double k2 = coverage(std::fabs(a * x + b * y - d));
            if (k1 == 0 && k2 == 0) continue;
            uint8_t* sample = row + 3 * x;
            for (int c = 0; c < 3; ++c) {
                // The shadow takes away up to 60 % (200 becomes 80), then white is mixed in, so
                // the line covers its own shadow.
                double v = sample[c] * (1 - 0.6 * k1);
                v = v * (1 - k2) + 255 * k2;
                sample[c] = static_cast<uint8_t>(std::floor(v + 0.5));
            }
        }
    }
}

// The bits of align choose the corner: 8 right, 4 left, 2 top, 1 bottom, so 6 is top left and 9
// bottom right. The side of the line on which that corner lies decides between the two labels.
void Module::insertLabel(double a, double b, double d, int align) {
    if (!destination_) return;
    const int w = destination_->pixelsWide(), h = destination_->pixelsHigh();
    const int cornerX = (align & 8) ? w - 1 : 0;
    const int cornerY = (align & 1) ? h - 1 : 0;
    const std::shared_ptr<CompactBitmap>& label =
        a * cornerX + b * cornerY <= d ? originalLabel() : currentLabel();
    if (!label) return;
    const int lw = label->pixelsWide(), lh = label->pixelsHigh();
    const int left = (align & 4) ? cornerX + 10 : cornerX - 10 - lw;
    const int top = (align & 2) ? cornerY + 10 : cornerY - 10 - lh;

    // The part of the label that lies over the destination.
    const int x0 = std::max(0, -left), x1 = std::min(lw, w - left);
    const int y0 = std::max(0, -top), y1 = std::min(lh, h - top);
    if (x0 >= x1 || y0 >= y1) return;
    const int stride = destination_->bytesPerRow(), labelStride = label->bytesPerRow();
    for (int ly = y0; ly < y1; ++ly) {
        const uint8_t* from = label->bitmapData() + static_cast<size_t>(ly) * labelStride + 3 * x0;
        uint8_t* to = destination_->bitmapData() + static_cast<size_t>(top + ly) * stride +
                      3 * (left + x0);
        for (int lx = x0; lx < x1; ++lx, from += 3, to += 3) {
            // A label pixel whose blue exceeds both red and green is averaged with the picture;
            // any other replaces it.
            if (from[0] < from[2] && from[1] < from[2]) {  // the half-transparent background
                for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>((to[c] + from[c]) / 2);
            } else {
                to[0] = from[0], to[1] = from[1], to[2] = from[2];
            }
        }
    }
}

void Module::insertLabels(double a, double b, double d) {
    ModuleDocument* document = activeDocument();
    if (!destination_ || !document || !document->showsLabels()) return;
    const double right = destination_->pixelsWide() - 1, bottom = destination_->pixelsHigh() - 1;
    auto distance = [&](double x, double y) { return std::fabs(a * x + b * y - d); };
    int first, second;
    // A steep line parts left from right, so one label goes to each of these sides. The bottom
    // corner is preferred unless the line passes it at less than half its distance from the top
    // one.
    if (std::fabs(b) <= std::fabs(a)) {
        first = 2 * distance(0, bottom) < distance(0, 0) ? 6 : 5;
        second = 2 * distance(right, bottom) < distance(right, 0) ? 10 : 9;
    } else {
        // A flat line parts top from bottom: one label at the top, one at the bottom, the left
        // corner being preferred by the same rule.
        first = 2 * distance(0, 0) < distance(right, 0) ? 10 : 6;
        second = 2 * distance(0, bottom) < distance(right, bottom) ? 9 : 5;
    }
    auto corner = [&](int align) { return Point{(align & 8) ? static_cast<float>(right) : 0.0f,
                                                (align & 1) ? static_cast<float>(bottom) : 0.0f}; };
    auto adjusted = [&](Point p) { return a * p.x + b * p.y > d; };
    // On a 101 × 101 store with the line x + y = 20, the rule above picks both bottom corners,
    // which lie on the same side. The farthest corner is the bottom right at about 127 pixels, so
    // the labels move to 9 and 6, one on each side.
    if (adjusted(corner(first)) == adjusted(corner(second))) {
        // Both on one side: put them at the corner farthest from the line and its opposite.
        struct Choice { double x, y; int first, second; };
        const Choice choices[] = {{0, 0, 6, 9}, {right, 0, 10, 5}, {0, bottom, 5, 10}, {right, bottom, 9, 6}};
        long best = 0;
        for (const Choice& choice : choices) {
            const double far = distance(choice.x, choice.y);
            const long truncated = far < 2e18 ? static_cast<long>(far) : static_cast<long>(2e18);
            // Distances count in whole pixels and the first of equal ones wins; if none reaches 1,
            // the pair chosen above stays.
            if (truncated > best) {
                best = truncated;
                first = choice.first;
                second = choice.second;
            }
        }
    }
    insertLabel(a, b, d, first);
    insertLabel(a, b, d, second);
}

// One offset serves both buffers, so source and destination must have the same size and row
// layout. x and count are in pixels.
void Module::copyRowAt(int x, int y, int count) {
    const size_t offset = static_cast<size_t>(y) * source_->bytesPerRow() + 3 * static_cast<size_t>(x);
    std::copy_n(source_->bitmapData() + offset, 3 * static_cast<size_t>(count),
                destination_->bitmapData() + offset);
}

// Inverts the samples unless a tool overrides it. Each sample is read before the same position is
// written, which lets a commit pass one buffer as both.
void Module::processRowAt(int x, int y, int count) {
    const size_t offset = static_cast<size_t>(y) * source_->bytesPerRow() + 3 * static_cast<size_t>(x);
    const uint8_t* from = source_->bitmapData() + offset;
    uint8_t* to = destination_->bitmapData() + offset;
    for (size_t i = 0, n = 3 * static_cast<size_t>(count); i < n; ++i)
        to[i] = static_cast<uint8_t>(255 - from[i]);
}

// Rewrites every pixel of destination_ on each call, which also removes the divider and labels of
// the previous one; these must therefore be drawn after the rows.
void Module::process() {
    ModuleDocument* document = activeDocument();
    if (!source_ || !destination_ || !document) return;
    const int w = destination_->pixelsWide(), h = destination_->pixelsHigh();
    double a = document->dividerA(), b = document->dividerB(), d = document->dividerD();
    const double n = std::sqrt(a * a + b * b);
    a /= n, b /= n, d /= n;
    // Keeps the divisions by a finite for a horizontal line, with the sign kept because it decides
    // which side is adjusted.
    if (std::fabs(a) < 0.00001) a = a < 0 ? -0.00001 : 0.00001;
    if (std::fabs(b) < 0.00001) b = b < 0 ? -0.00001 : 0.00001;

    for (int y = 0; y < h; ++y) {
        // The first column right of the line, clamped before the cast since a flat line gives huge
        // values. With a = 1, b near 0, d = 100 and w = 300, columns 0 to 99 are copied and 100 to
        // 299 processed.
        const int xs = static_cast<int>(clampColumn(std::floor((d - b * y) / a + 0.5), w));
        // The adjusted side is where a·x + b·y exceeds d; for a negative a these are the smaller
        // columns.
        if (a < 0) {
            if (xs > 0) processRowAt(0, y, xs);
            if (w - xs > 0) copyRowAt(xs, y, w - xs);
        } else {
            if (xs > 0) copyRowAt(0, y, xs);
            if (w - xs > 0) processRowAt(xs, y, w - xs);
        }
    }
    insertDivider(a, b, d);
    insertLabels(a, b, d);
}

void Module::draw() { drawAt(Point{0, 0}); }

void Module::drawAt(Point p) {
    const int sourceWide = source_ ? source_->pixelsWide() : 0;
    const int sourceHigh = source_ ? source_->pixelsHigh() : 0;
    // True for the first draw, after dropStores() and after a change of the view's size.
    if (sourceWide != pixelsWide_ || sourceHigh != pixelsHigh_) {
        dropStores();
        if (currentBitmap_) {
            // As cutFromRect and copy make them, in stores given up earlier where there are.
            source_ = previewStore(pixelsWide_, pixelsHigh_);
            source_->setFrame(frame_);
            source_->blitFromBitmap(*currentBitmap_, frame_);
            sourceFrame_ = frame_;
            destination_ = previewStore(pixelsWide_, pixelsHigh_);
            // Gives the destination the source's layout and fields as well as its pixels, as the
            // row methods need.
            destination_->transferContentFrom(*source_);
            sourceChanged(this);
        }
    }
    // The view shows another part of the picture at the same size: the source is refilled in
    // place, and process() overwrites the destination anyway.
    if (source_ && !(frame_ == sourceFrame_)) {
        source_->blitFromBitmap(*currentBitmap_, frame_);
        sourceFrame_ = frame_;
        sourceChanged(this);
    }
    process();
    if (destination_) {
        destination_->setFrame(Rect(p.x, p.y, static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)));
        destination_->draw();
    }
}

std::string Module::lumoraActionRepresentation() const { return std::string(); }

std::vector<std::string> Module::fieldNames() const { return {}; }

Control* Module::fieldControl() const { return nullptr; }

// Finds a field by its place in fieldNames(), counted row by row: index 3 in a matrix of two
// columns is row 1, column 1. A control that is no Matrix counts as one column. The result is
// false for an unknown name, without a control or where no cell exists.
bool Module::fieldPosition(const std::string& field, int* row, int* column) const {
    Control* fields = fieldControl();
    const std::vector<std::string> names = fieldNames();
    const auto found = std::find(names.begin(), names.end(), field);
    if (!fields || found == names.end()) return false;
    const auto* matrix = dynamic_cast<const Matrix*>(fields);
    const int columns = matrix ? matrix->numberOfColumns() : 1;
    const int index = static_cast<int>(found - names.begin());
    *row = index / columns, *column = index % columns;
    return fields->cellAtRow(*row, *column) != nullptr;
}

bool Module::typeIntoField(const std::string& field, const std::string& text) {
    int row = 0, column = 0;
    if (!fieldPosition(field, &row, &column)) return false;
    Control* fields = fieldControl();
    fields->selectCellAtRow(row, column);
    fields->cellAtRow(row, column)->setStringValue(text);
    // Posted after the text is set, because observers read the cells; the tool then reacts as it
    // does to typing.
    NotificationCenter::defaultCenter().postNotification(NSControlTextDidChangeNotification, fields);
    return true;
}

// An unknown field and an empty one both give an empty string.
std::string Module::fieldText(const std::string& field) const {
    int row = 0, column = 0;
    return fieldPosition(field, &row, &column) ? fieldControl()->cellAtRow(row, column)->stringValue() : std::string();
}

const std::shared_ptr<CompactBitmap>& Module::currentLabel() {
    static const std::shared_ptr<CompactBitmap> label = loadLabel("Current");
    return label;
}

const std::shared_ptr<CompactBitmap>& Module::originalLabel() {
    static const std::shared_ptr<CompactBitmap> label = loadLabel("Original");
    return label;
}

// A spare comes back with its old pixels and frame, so the caller must overwrite both. Sizes below
// 1 are raised to 1 before the search.
std::shared_ptr<CompactBitmap> Module::previewStore(int pixelsWide, int pixelsHigh) {
    std::vector<std::shared_ptr<CompactBitmap>>& spares = spareStores();
    const int w = std::max(1, pixelsWide), h = std::max(1, pixelsHigh);
    for (auto it = spares.begin(); it != spares.end(); ++it)
        if ((*it)->pixelsWide() == w && (*it)->pixelsHigh() == h) {
            std::shared_ptr<CompactBitmap> store = std::move(*it);
            spares.erase(it);
            return store;
        }
    return CompactBitmap::initWithPixelSize(w, h);
}

// Leaves store null in every case. A store held elsewhere is not kept as a spare, since a later
// preview would draw over pixels its holder still uses.
void Module::giveUpStore(std::shared_ptr<CompactBitmap>& store) {
    // Only a store nobody else holds; the picture itself (in a commit) never.
    if (store && store.use_count() == 1 && store != currentBitmap_) {
        std::vector<std::shared_ptr<CompactBitmap>>& spares = spareStores();
        // A full list loses its oldest store.
        if (spares.size() == maximumSpares) spares.erase(spares.begin());
        spares.push_back(std::move(store));
    }
    store.reset();
}

void Module::dropStores() {
    giveUpStore(source_);
    giveUpStore(destination_);
}
