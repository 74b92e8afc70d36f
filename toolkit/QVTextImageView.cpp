/*
 * Draws a line of text from a cached raster, smoothed by oversampling: the text is rasterized at
 * four times its size and each block of 4 by 4 samples becomes one pixel. drawRect() builds the
 * raster when it is not valid. Subclasses take part through imageSize(), runs() and finish(),
 * called in that order, which give the size, the placed text and a last pass over the reduced
 * bitmap.
 */
#include "toolkit/QVTextImageView.h"

#include <cmath>
#include <vector>

#include "export/QVBitmapRows.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "toolkit/QVImageRaster.h"

namespace {

// The shift by 4 in reducedBitmap() divides by factor * factor = 16 and has to change along with
// this.
constexpr int factor = 4;

}  // namespace

QVTextImageView::QVTextImageView(Rect frame, const Color& titleColor)
    : View(frame), title_("Title"), titleColor_(titleColor) {}

void QVTextImageView::setFont(const Graphics::Font& font) {
    font_ = font;
    invalidate();
}

void QVTextImageView::setTitle(const std::string& title) {
    title_ = title;
    invalidate();
}

void QVTextImageView::setTitleColor(const Color& color) {
    titleColor_ = color;
    invalidate();
}

void QVTextImageView::setAlignment(int align) {
    align_ = align;
    invalidate();
}

void QVTextImageView::drawRect(Rect) {
    if (!imageIsValid_) buildImage();
    Graphics* graphics = Graphics::current();
    if (graphics && image_) graphics->composite(*image_, bounds().origin);
}

void QVTextImageView::buildImage() {
    QVTextRasterizer* rasterizer = QVTextRasterizer::current();
    // The picture stays marked invalid here, so the next drawing tries again.
    if (!rasterizer) return;
    const Size size = imageSize();
    // Rounded to the nearest sample: 10.3 units give 41, of which the reduction uses 40 for 10
    // pixels.
    const auto pixels = [](float units) { return static_cast<int>(std::floor(units * factor + 0.5f)); };
    const int wide = pixels(size.width), high = pixels(size.height);
    const QVTextRasterizer::Metrics metrics = rasterizer->measure(title_, font_, factor);
    const std::shared_ptr<BitmapImageRep> drawn =
        wide > 0 && high > 0 ? rasterizer->rasterize(wide, high, factor, title_, font_, runs(size, metrics))
                             : nullptr;
    if (drawn)
        buildResampledImageFromBitmap(*drawn);
    else
        image_.reset();
    // Set even when nothing could be drawn, so an empty size or a failed rasterization is not
    // retried at every drawing.
    imageIsValid_ = true;
}

void QVTextImageView::buildResampledImageFromBitmap(const BitmapImageRep& bitmap) {
    std::shared_ptr<BitmapImageRep> reduced = reducedBitmap(bitmap);
    // finish() works on straight alpha at the final size; the premultiplying comes after it, in
    // QVRasterFromBitmap().
    if (reduced) reduced = finish(std::move(reduced));
    image_ = reduced ? QVRasterFromBitmap(*reduced) : nullptr;
}

std::shared_ptr<BitmapImageRep> QVTextImageView::reducedBitmap(const BitmapImageRep& source) {
    const int wide = source.pixelsWide() / factor, high = source.pixelsHigh() / factor;
    if (wide <= 0 || high <= 0) return nullptr;
    std::shared_ptr<BitmapImageRep> result = BitmapImageRep::initWithBitmapDataPlanes(
        nullptr, wide, high, 8, 4, true, false, NSCalibratedRGBColorSpace, 0, 0);
    if (!result) return nullptr;

    uint8_t* in[5];
    uint8_t* out[5];
    source.getBitmapDataPlanes(in);
    result->getBitmapDataPlanes(out);
    const int sourceWidth = wide * factor;  // the remainder columns are never read
    // Holds the four source rows that make up one row of the result, and is reused for each.
    std::vector<uint8_t> block(static_cast<size_t>(factor) * sourceWidth * 4);
    std::vector<uint8_t> row(static_cast<size_t>(wide) * 4);
    for (int y = 0; y < high; ++y) {
        for (int k = 0; k < factor; ++k)
            QVGetRowRGBA(in, block.data() + static_cast<size_t>(k) * sourceWidth * 4, 0, y * factor + k,
                         sourceWidth, source.bytesPerRow(), source.bitsPerSample(),
                         source.samplesPerPixel(), source.colorSpaceName(), source.isPlanar(),
                         source.hasAlpha());
        for (int x = 0; x < wide; ++x) {
            unsigned sa = 0, sr = 0, sg = 0, sb = 0;
            for (int k = 0; k < factor; ++k) {
                const uint8_t* p = block.data() + (static_cast<size_t>(k) * sourceWidth + x * factor) * 4;
                for (int c = 0; c < factor; ++c, p += 4) {
                    const unsigned a = p[3];
                    sa += a;
                    // Colours are weighted by alpha, so clear samples do not tint the edges. Eight
                    // opaque white and eight clear samples give sa = 2040 and sr = 520200, hence
                    // red 255 and alpha 127, a half-transparent white and not a grey.
                    sr += p[0] * a;
                    sg += p[1] * a;
                    sb += p[2] * a;
                }
            }
            uint8_t* q = row.data() + static_cast<size_t>(x) * 4;
            // A block that is clear throughout has no colour to average and would divide by zero.
            if (sa == 0) {
                q[0] = q[1] = q[2] = q[3] = 0;
            } else {
                q[0] = static_cast<uint8_t>(sr / sa);
                q[1] = static_cast<uint8_t>(sg / sa);
                q[2] = static_cast<uint8_t>(sb / sa);
                // Alpha is the plain mean of 16 samples: a fully opaque block sums to 4080, which
                // gives 255.
                q[3] = static_cast<uint8_t>(sa >> 4);
            }
        }
        QVPutRowRGBA(out, row.data(), 0, y, wide, result->bytesPerRow(), 8, 4,
                     NSCalibratedRGBColorSpace, false, true);
    }
    return result;
}
