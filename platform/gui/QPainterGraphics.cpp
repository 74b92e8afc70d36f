/*
 * Draws the core's rectangles, paths, images and text with a QPainter. Each render method sets the
 * painter's transform afresh, so none relies on what the one before left there. Shapes go through
 * userTransform(), which joins the current user transform to device_; images and text add a second
 * flip to stay upright, and composites bypass the user transform altogether.
 */
#include "platform/gui/QPainterGraphics.h"

#include <QImage>
#include <QPainterPath>

#include <algorithm>

namespace {

QPainterPath painterPath(const Graphics::Path& path) {
    QPainterPath result;
    // Qt's default is the odd-even rule, which would leave holes where subpaths of the same
    // direction overlap.
    result.setFillRule(Qt::WindingFill);
    for (const Graphics::PathElement& e : path) {
        switch (e.type) {
        case Graphics::PathElement::MoveTo: result.moveTo(e.point.x, e.point.y); break;
        case Graphics::PathElement::LineTo: result.lineTo(e.point.x, e.point.y); break;
        case Graphics::PathElement::ClosePath: result.closeSubpath(); break;
        }
    }
    return result;
}

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Turns y over, then applies the transform the painter has now; later changes to that are not
// followed. With height 100, the point (10, 30) becomes (10, 70) before the painter's own
// transform.
QPainterGraphics::QPainterGraphics(QPainter& painter, int height)
    : painter_(painter), device_(QTransform(1, 0, 0, -1, 0, height) * painter.transform()) {}

QTransform QPainterGraphics::userTransform() const {
    const Transform& t = state().transform;
    // Qt applies the left matrix first. With sx 2 and tx 5, x = 10 becomes 25, and device_ then
    // works on that.
    return QTransform(t.sx, 0, 0, t.sy, t.tx, t.ty) * device_;
}

QColor QPainterGraphics::color() const {
    const Color& c = state().color;
    return QColor::fromRgbF(unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha));
}

void QPainterGraphics::renderRect(Rect rect) {
    painter_.setTransform(userTransform());
    painter_.fillRect(QRectF(rect.x(), rect.y(), rect.width(), rect.height()), color());
}

void QPainterGraphics::renderFill(const Path& path) {
    painter_.setTransform(userTransform());
    painter_.fillPath(painterPath(path), color());
}

void QPainterGraphics::renderStroke(const Path& path) {
    painter_.setTransform(userTransform());
    QPen pen(color());
    pen.setWidthF(std::max(0.0f, state().lineWidth));  // 0: Qt's one-pixel cosmetic line
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.strokePath(painterPath(path), pen);
}

void QPainterGraphics::renderComposite(const Raster& raster, Point deviceAt) {
    // The QImage uses the raster's memory without copying it, and expects rows of exactly width *
    // 4 bytes with no padding.
    const QImage image(raster.pixels.data(), raster.width, raster.height, raster.width * 4,
                       QImage::Format_RGBA8888_Premultiplied);
    // The picture's lower-left corner at the point, unscaled.
    const QPointF corner = device_.map(QPointF(deviceAt.x, deviceAt.y));
    // The corner is already in the painter's coordinates; a transform left in place would be
    // applied twice.
    painter_.resetTransform();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // drawImage() wants the top-left corner: a raster 20 high whose lower corner is at y 70 starts
    // at 50.
    painter_.drawImage(QPointF(corner.x(), corner.y() - raster.height), image);
}

void QPainterGraphics::renderBitmap(Rect rect, const uint8_t* pixels, int width, int height,
                                    int bytesPerRow) {
    const QImage image(pixels, width, height, bytesPerRow, QImage::Format_RGB888);
    // Rows run downward from the rectangle's top edge.
    painter_.setTransform(QTransform(1, 0, 0, -1, rect.x(), rect.maxY()) * userTransform());
    painter_.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
}

void QPainterGraphics::renderText(const std::string& text, Point at) {
    // Without this flip the y-up transform would draw the letters upside down. The origin, where
    // the baseline starts, lands on the given point.
    painter_.setTransform(QTransform(1, 0, 0, -1, at.x, at.y) * userTransform());
    QFont font(QString::fromStdString(state().font.name));
    // Rounds to whole pixels, at least 1, as Qt rejects a size of zero: 11.5 gives 12 and 0.2
    // gives 1.
    font.setPixelSize(std::max(1, static_cast<int>(state().font.size + 0.5f)));
    painter_.setFont(font);
    painter_.setPen(color());
    painter_.drawText(QPointF(0, 0), QString::fromStdString(text));
}
