#include "engine/LevelsView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/view/Graphics.h"
#include "toolkit/QVImageRaster.h"

namespace {

constexpr int diagramWidth = 257;
constexpr int diagramHeight = 96;
constexpr float stripHeight = 14;

// Puts the inner marks of a run v[0] … v[n−1] with fixed ends into their places: the middle one
// at least k × 0.02 from the start and (n − 1 − k) × 0.02 from the end, then each half alike.
void recursiveAdjust(double* v, int n) {
    if (n <= 2) return;
    const int k = n / 2;
    const double lo = v[0] + k * 0.02;
    const double hi = v[n - 1] - (n - 1 - k) * 0.02;
    if (v[k] < lo) {
        v[k] = hi < v[k] ? (v[0] + v[n - 1]) / 2 : lo;
    } else if (v[k] > hi) {
        v[k] = hi;
    }
    recursiveAdjust(v, k + 1);
    recursiveAdjust(v + k, n - k);
}

// The column a mark stands on.
double markPosition(double mark) { return std::floor(mark * 256.0 + 0.5); }

}  // namespace

LevelsView::LevelsView(Rect frame) : View(frame) {
    markIcon();
    resetHistogram();
    for (int i = 0; i < 5; ++i) mark_[i] = i / 4.0;
    setFrame(frame);
}

Raster LevelsView::imageForHistogram(const Histogram& counts) {
    Raster image(diagramWidth, diagramHeight);
    double sum = 1.0;
    for (int32_t count : counts) sum += count;
    const double scale = 12288.0 / sum;

    for (int i = 0; i < 256; ++i) {
        // Compared as a double: counts handed in may be negative or make the scale infinite.
        const double h = std::floor(scale * counts[i] + 0.5);
        const uint8_t bar[4] = {static_cast<uint8_t>(191 + i / 4), static_cast<uint8_t>(95 + i / 2),
                                static_cast<uint8_t>(i / 8), 255};
        static constexpr uint8_t shadow[4] = {0, 0, 0, 127};
        for (int k = 1; k < diagramHeight && k < h; ++k) {
            std::copy_n(bar, 4, image.pixelAt(i, diagramHeight - 1 - k));
            std::copy_n(shadow, 4, image.pixelAt(i + 1, diagramHeight - k));
        }
    }
    return image;
}

const Raster& LevelsView::markIcon() {
    static const std::shared_ptr<const Raster> icon = QVRasterForResource("Mark", "tiff");
    static const Raster none;
    return icon ? *icon : none;
}

void LevelsView::resetHistogram() {
    histogram_.fill(0);
    diagram_ = imageForHistogram(histogram_);
    setNeedsDisplay(true);
}

void LevelsView::setHistogram(const Histogram& counts) {
    histogram_ = counts;
    diagram_ = imageForHistogram(histogram_);
    setNeedsDisplay(true);
}

void LevelsView::resetMarkPoints() {
    for (int i = 0; i < 5; ++i) mark_[i] = i / 4.0;
    setNeedsDisplay(true);
}

void LevelsView::setMarkPoint(int index, double value) {
    mark_[std::clamp(index, 0, 4)] = value;
    setNeedsDisplay(true);
}

double LevelsView::markPoint(int index) const { return mark_[std::clamp(index, 0, 4)]; }

void LevelsView::adjustMarkPoints() {
    double* m = mark_;
    if (m[4] - m[0] < 0.08) {
        const double c = (m[0] + m[4]) / 2;
        m[0] = c - 0.04;
        m[4] = c + 0.04;
        if (m[0] < 0) m[0] = 0, m[4] = 0.08;
        if (m[4] > 1) m[4] = 1, m[0] = 0.92;
    }
    recursiveAdjust(m, 5);
    setNeedsDisplay(true);
}

void LevelsView::levelValuesUpdated(const LevelsView* sender) {
    if (delegate_) delegate_->levelValuesUpdated(sender);
}

void LevelsView::mouseDown(const Event& event) {
    dragged_ = -1;
    const Point p = convertPointFromWindow(event.locationInWindow);
    if (p.y < 0 || p.y > stripHeight) return;
    int chosen = 0;
    double nearest = std::fabs(markPosition(mark_[0]) - p.x);
    for (int i = 1; i < 5; ++i) {
        const double distance = std::fabs(markPosition(mark_[i]) - p.x);
        if (distance < nearest) nearest = distance, chosen = i;
    }
    dragged_ = chosen;
    moveMark(chosen, p.x);
}

void LevelsView::mouseDragged(const Event& event) {
    if (dragged_ >= 0) moveMark(dragged_, convertPointFromWindow(event.locationInWindow).x);
}

void LevelsView::mouseUp(const Event&) { dragged_ = -1; }

// One step of a drag: the ends keep 0.08 between them and carry the inner marks along
// proportionally, the midtone keeps 0.04 from the ends and carries the quarter marks, a
// quarter mark keeps 0.02 from its neighbours and moves alone.
void LevelsView::moveMark(int b, float x) {
    double* m = mark_;
    double v = std::clamp(x / 255.0, 0.0, 1.0);
    switch (b) {
    case 0:
        v = std::min(v, m[4] - 0.08);
        for (int i = 1; i <= 3; ++i) m[i] = v + (m[i] - m[0]) * (m[4] - v) / (m[4] - m[0]);
        m[0] = v;
        break;
    case 4:
        v = std::max(v, m[0] + 0.08);
        for (int i = 1; i <= 3; ++i) m[i] = v + (m[i] - m[4]) * (m[0] - v) / (m[0] - m[4]);
        m[4] = v;
        break;
    case 2:
        v = std::max(std::min(v, m[4] - 0.04), m[0] + 0.04);
        m[1] = v + (m[1] - m[2]) * (m[0] - v) / (m[0] - m[2]);
        m[3] = v + (m[3] - m[2]) * (m[4] - v) / (m[4] - m[2]);
        m[2] = v;
        break;
    default:
        v = std::min(std::max(v, m[b - 1] + 0.02), m[b + 1] - 0.02);
        m[b] = v;
        break;
    }
    display();
    levelValuesUpdated(this);
}

void LevelsView::setFrame(Rect frame) {
    View::setFrame(frame);
    const float w = frame.width(), h = frame.height();
    setBounds(Rect((256 - w) / 2, (110 - h) / 2, w, h));
}

void LevelsView::drawRect(Rect) {
    Graphics* graphics = Graphics::current();
    if (!graphics) return;
    graphics->composite(diagram_, Point{0, stripHeight});
    const Raster& icon = markIcon();
    const double half = (icon.width - 1) / 2.0;
    for (double mark : mark_) {
        const double x = std::floor(256.0 * mark + 0.5 - half);
        // A typed mark can lie anywhere; one far off the view has nothing to draw.
        if (!(std::fabs(x) < 1e6)) continue;
        graphics->composite(icon, Point{static_cast<float>(x), 1});
    }
}
