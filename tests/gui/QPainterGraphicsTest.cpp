#include "platform/gui/QPainterGraphics.h"
#include "platform/gui/ViewHost.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Draws with the function into a white image of the size; y up.
QImage render(int width, int height, const std::function<void(Graphics&)>& draw) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterGraphics graphics(painter, height);
    draw(graphics);
    painter.end();
    return image;
}

// The colour at x, y counted from the lower-left pixel.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, image.height() - 1 - y) & 0xFFFFFF; }

}  // namespace

TEST(QPainterGraphics, RectanglesLandWhereYUpCoordinatesPutThem) {
    const QImage image = render(10, 10, [](Graphics& g) {
        g.setColor(1, 0, 0);
        g.translate(2, 1);
        g.scale(2, 3);
        g.fillRect({0, 0, 1, 1});  // device 2 ... 4 across, 1 ... 4 up
    });
    EXPECT_EQ(at(image, 2, 1), 0xFF0000u);
    EXPECT_EQ(at(image, 3, 3), 0xFF0000u);
    EXPECT_EQ(at(image, 4, 1), 0xFFFFFFu);
    EXPECT_EQ(at(image, 2, 4), 0xFFFFFFu);
    EXPECT_EQ(at(image, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(at(image, 2, 0), 0xFFFFFFu);
}

TEST(QPainterGraphics, BitmapRowsRunDownFromTheTopOfTheRectangle) {
    // Two by two, rows padded to 8 bytes: top row red, blue; bottom row green, black.
    const std::vector<uint8_t> rows = {255, 0, 0, 0, 0, 255, 9, 9, 0, 255, 0, 0, 0, 0, 9, 9};
    const QImage image = render(8, 8, [&](Graphics& g) {
        g.scale(2, 2);
        g.drawBitmap({1, 1, 2, 2}, rows.data(), 2, 2, 8);  // device 2 ... 6 both ways
    });
    EXPECT_EQ(at(image, 2, 5), 0xFF0000u);
    EXPECT_EQ(at(image, 5, 5), 0x0000FFu);
    EXPECT_EQ(at(image, 2, 2), 0x00FF00u);
    EXPECT_EQ(at(image, 5, 2), 0x000000u);
    EXPECT_EQ(at(image, 6, 6), 0xFFFFFFu);
    EXPECT_EQ(at(image, 1, 1), 0xFFFFFFu);
}

TEST(QPainterGraphics, CompositeBlendsSourceOverAtItsOwnPixelSize) {
    Raster raster(2, 1);
    const uint8_t opaqueBlue[4] = {0, 0, 255, 255};
    const uint8_t halfBlack[4] = {0, 0, 0, 128};  // premultiplied
    std::copy(opaqueBlue, opaqueBlue + 4, raster.pixelAt(0, 0));
    std::copy(halfBlack, halfBlack + 4, raster.pixelAt(1, 0));
    const QImage image = render(20, 20, [&](Graphics& g) {
        g.scale(10, 10);  // does not enlarge the picture
        g.composite(raster, {0.5f, 0.3f});  // device 5, 3
    });
    EXPECT_EQ(at(image, 5, 3), 0x0000FFu);
    const QRgb shadow = at(image, 6, 3);
    EXPECT_NEAR(qRed(shadow), 127, 1);
    EXPECT_NEAR(qBlue(shadow), 127, 1);
    EXPECT_EQ(at(image, 7, 3), 0xFFFFFFu);
    EXPECT_EQ(at(image, 5, 4), 0xFFFFFFu);
    EXPECT_EQ(at(image, 5, 2), 0xFFFFFFu);
}

TEST(QPainterGraphics, ZeroWidthStrokeIsOnePixelWide) {
    const QImage image = render(10, 10, [](Graphics& g) {
        g.setColor(0, 0, 0);
        g.setLineWidth(0);
        g.scale(5, 5);
        g.moveTo({0, 1.1f});
        g.lineTo({2, 1.1f});
        g.stroke();
    });
    int dark = 0;
    for (int y = 0; y < 10; ++y) dark += at(image, 4, y) != 0xFFFFFFu;
    EXPECT_EQ(dark, 1);
}

TEST(QPainterGraphics, TextStandsUprightAboveItsBaseLine) {
    const QImage image = render(60, 40, [](Graphics& g) {
        g.setColor(0, 0, 0);
        g.setFont("Sans", 20);
        g.showText("T", {10, 10});
    });
    // A T has its bar at the top: more ink in the upper half of its box than at the bottom.
    auto ink = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 8; x < 30; ++x) n += at(image, x, y) != 0xFFFFFFu;
        return n;
    };
    EXPECT_EQ(ink(0, 10), 0);  // nothing below the base line
    EXPECT_GT(ink(18, 26), ink(10, 14));
}

TEST(QPainterGraphics, AHostedViewPaintsThroughItsBoundsTransform) {
    // Fills the lower-left quarter of bounds (-1, -1, 2, 2).
    class QuarterView : public View {
    public:
        using View::View;
        void drawRect(Rect) override {
            Graphics::current()->setColor(0, 1, 0);
            Graphics::current()->fillRect({-1, -1, 1, 1});
        }
    };
    ViewHost host;
    auto view = std::make_shared<QuarterView>(Rect{0, 0, 40, 20});
    view->setBounds({-1, -1, 2, 2});
    host.setView(view);
    const QImage image = host.grab().toImage();
    EXPECT_EQ(image.pixel(5, 15) & 0xFFFFFF, 0x00FF00u);   // lower left
    EXPECT_NE(image.pixel(5, 5) & 0xFFFFFF, 0x00FF00u);    // upper left
    EXPECT_NE(image.pixel(25, 15) & 0xFFFFFF, 0x00FF00u);  // lower right
}
