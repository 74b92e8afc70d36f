#pragma once

#include <optional>

#include "platform/image/Color.h"
#include "platform/view/View.h"
#include "toolkit/QVDragWait.h"

// A small well showing a colour; dragging out of it drags the colour. An empty well shows
// its background only.
class QVColorWell : public View {
public:
    explicit QVColorWell(Rect frame = {});

    const std::optional<Color>& color() const { return color_; }
    // Redraws soon.
    void setColor(const std::optional<Color>& color);

    void drawRect(Rect rect) override;
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event& event) override;
    void mouseUp(const Event& event) override;

private:
    std::optional<Color> color_;
    QVDragWait dragWait_;
    Event press_;
};
