#pragma once

#include "engine/BackgroundSliderCell.h"
#include "toolkit/QV2DSlider.h"

// A two-dimensional slider whose background its cell's delegate paints.
class BackgroundSlider : public QV2DSlider {
public:
    // With a new BackgroundSliderCell.
    explicit BackgroundSlider(Rect frame = {});

    BackgroundSliderCell* backgroundCell() const { return backgroundCell_.get(); }

private:
    BackgroundSlider(Rect frame, std::shared_ptr<BackgroundSliderCell> cell);

    std::shared_ptr<BackgroundSliderCell> backgroundCell_;
};
