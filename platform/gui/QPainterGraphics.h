#pragma once

#include <QPainter>
#include <QTransform>

#include "platform/view/Graphics.h"

// Graphics on a QPainter. The drawable is the painter's device area of the given height, with
// the origin at its lower-left corner and y up.
class QPainterGraphics : public Graphics {
public:
    QPainterGraphics(QPainter& painter, int height);

protected:
    void renderRect(Rect rect) override;
    void renderFill(const Path& path) override;
    void renderStroke(const Path& path) override;
    void renderComposite(const Raster& raster, Point deviceAt) override;
    void renderBitmap(Rect rect, const uint8_t* pixels, int width, int height,
                      int bytesPerRow) override;
    void renderText(const std::string& text, Point at) override;

private:
    // User coordinates to the painter's, for the current transform.
    QTransform userTransform() const;
    QColor color() const;

    QPainter& painter_;
    QTransform device_;  // the drawable's y-up coordinates to the painter's
};
