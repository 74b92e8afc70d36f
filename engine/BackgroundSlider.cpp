/*
 * Gives one shared cell to the base slider and keeps it under its own type.
 */
#include "engine/BackgroundSlider.h"

BackgroundSlider::BackgroundSlider(Rect frame)
    : BackgroundSlider(frame, std::make_shared<BackgroundSliderCell>()) {}

BackgroundSlider::BackgroundSlider(Rect frame, std::shared_ptr<BackgroundSliderCell> cell)
    : QV2DSlider(frame, cell), backgroundCell_(std::move(cell)) {}
