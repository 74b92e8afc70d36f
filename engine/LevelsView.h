#pragma once

#include <array>
#include <cstdint>

#include "platform/view/Raster.h"
#include "platform/view/View.h"

class LevelsView;

// Told when the user has moved a mark of a LevelsView.
class LevelsViewDelegate {
public:
    virtual ~LevelsViewDelegate() = default;
    virtual void levelValuesUpdated(const LevelsView* sender) = 0;
};

// The histogram of the active picture over a strip of five draggable marks: the black point,
// the quarter tone, the midtone, the three-quarter tone and the white point of the Levels
// curve, each a value in 0 … 1 along the histogram's axis. The view owns the mark values.
//
// It draws in a design area 256 wide and 110 high, centred in whatever frame it has: the
// strip of marks at y = 0 … 14, the diagram above it, 96 high.
class LevelsView : public View {
public:
    using Histogram = std::array<int32_t, 256>;

    // Histogram empty, marks at 0, 0.25, 0.5, 0.75, 1.
    explicit LevelsView(Rect frame = {});

    // The diagram of 256 counts: 257 × 96 pixels, bars with a half-transparent shadow one
    // pixel right and down, the average count at half the height, tall bars cut at the top.
    static Raster imageForHistogram(const Histogram& counts);
    // The "Mark" resource drawn for every mark; empty when it cannot be read.
    static const Raster& markIcon();

    bool acceptsFirstResponder() const override { return false; }
    bool acceptsFirstMouse(const Event*) const override { return true; }

    void resetHistogram();
    void setHistogram(const Histogram& counts);
    const Histogram& histogram() const { return histogram_; }
    const Raster& diagram() const { return diagram_; }

    LevelsViewDelegate* delegate() const { return delegate_; }
    void setDelegate(LevelsViewDelegate* delegate) { delegate_ = delegate; }

    void resetMarkPoints();
    // Indexes are limited to 0 … 4; the value is stored as it is.
    void setMarkPoint(int index, double value);
    double markPoint(int index) const;
    // Puts the marks in order: the ends at least 0.08 apart, the midtone at least 0.04 from
    // them, every mark at least 0.02 from its neighbours. The delegate is not told.
    void adjustMarkPoints();
    void levelValuesUpdated(const LevelsView* sender);

    // A press in the strip picks the nearest mark and moves it there; drags move it on, the
    // release ends the drag where the last drag left it.
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event& event) override;
    void mouseUp(const Event& event) override;

    void setFrame(Rect frame) override;
    void drawRect(Rect rect) override;

private:
    void moveMark(int index, float x);

    Raster diagram_;
    LevelsViewDelegate* delegate_ = nullptr;
    double mark_[5];
    Histogram histogram_{};
    int dragged_ = -1;  // the mark being dragged, -1 outside a drag
};
