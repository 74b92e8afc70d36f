/*
 * Puts a soft halo around text by spreading the text's alpha outwards with a round element and
 * laying the halo colour behind the glyphs. The font size and halo_ together set the width of the
 * halo and the margin that runs leaves for it. haloBitmapFromBitmap sizes the element, fills
 * element_, collects the alpha of the whole picture and then composes row by row.
 */
#include "toolkit/QVHaloTextView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/QVPixelColor.h"
#include "export/QVBitmapRows.h"
#include "platform/image/BitmapImageRep.h"

QVHaloTextView::QVHaloTextView(Rect frame) : QVTextImageView(frame, Color::blackColor()) {}

void QVHaloTextView::setHaloColor(const Color& color) {
    haloColor_ = color;
    invalidate();
}

void QVHaloTextView::setHaloRatio(double ratio) {
    halo_ = ratio;
    invalidate();
}

std::vector<QVTextRasterizer::Run> QVHaloTextView::runs(Size size, QVTextRasterizer::Metrics m) const {
    // Grows with the halo: size 24 and ratio 0.05 give 24 * 2 * 0.05 + 0.25 = 2.65. Subtracting a
    // descender of -5 then lifts the baseline to 7.65, so the descent ends at the margin.
    const double margin = font().size * 2 * halo_ + 0.25;
    double x0;
    switch (alignment()) {
    case 0: x0 = margin; break;
    case 1: x0 = size.width - margin - m.width; break;
    default: x0 = (size.width - m.width) / 2; break;
    }
    return {{Point{static_cast<float>(x0), static_cast<float>(margin - m.descender)}, titleColor()}};
}

void QVHaloTextView::buildStructureElement(int n) {
    const double c = n / 2.0;
    // For n = 3 the radius 1.4 puts the corners just outside the disc (1.414 / 1.4 > 1), so only
    // the four side neighbours spread, each at a cost of 182. With 1.5 the corners would take part
    // as well.
    const double rho = n == 3 ? 1.4 : n / 2.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double di = (i + 0.5 - c) / rho, dj = (j + 0.5 - c) / rho;
            const double delta = std::sqrt(di * di + dj * dj);
            // The entry is the alpha lost at that distance: 0 in the middle, rising outwards. A
            // cost of 255 cancels even an opaque pixel.
            element_[static_cast<size_t>(i * n + j)] = delta > 1 ? 255 : static_cast<uint8_t>(delta * 255);
        }
}

int QVHaloTextView::elementSize() const {
    const int n = static_cast<int>(std::floor(font().size * 8 * halo_ + 0.5));
    if (n <= 2) return 0;
    // Setting the lowest bit makes the size odd, so the element has a middle pixel: 10 becomes 11.
    // The cap of 63 is odd already.
    return n > 63 ? 63 : (n | 1);
}

std::shared_ptr<BitmapImageRep> QVHaloTextView::haloBitmapFromBitmap(std::shared_ptr<BitmapImageRep> source) {
    const int n = elementSize();
    // Too small a halo hands back the source itself, not a copy; the same happens below when no
    // result bitmap can be made.
    if (n == 0) return source;
    const int r = n / 2;
    buildStructureElement(n);
    uint8_t halo[4];
    QVRGBAPixelFromColor(haloColor_, halo);

    const int wide = source->pixelsWide(), high = source->pixelsHigh();
    std::shared_ptr<BitmapImageRep> result = BitmapImageRep::initWithBitmapDataPlanes(
        nullptr, wide, high, source->bitsPerSample(), source->samplesPerPixel(), source->hasAlpha(),
        source->isPlanar(), source->colorSpaceName(), 0, 0);
    if (!result) return source;
    uint8_t* in[5];
    uint8_t* out[5];
    source->getBitmapDataPlanes(in);
    result->getBitmapDataPlanes(out);
    const auto getRow = [&](uint8_t* rgba, int y) {
        QVGetRowRGBA(in, rgba, 0, y, wide, source->bytesPerRow(), source->bitsPerSample(),
                     source->samplesPerPixel(), source->colorSpaceName(), source->isPlanar(),
                     source->hasAlpha());
    };

    // The alpha of every pixel, for the dilation.
    std::vector<uint8_t> row(static_cast<size_t>(wide) * 4);
    // Collected completely beforehand, because each pixel needs alpha from up to r rows above and
    // below it.
    std::vector<uint8_t> alpha(static_cast<size_t>(wide) * high);
    for (int y = 0; y < high; ++y) {
        getRow(row.data(), y);
        for (int x = 0; x < wide; ++x) alpha[static_cast<size_t>(y) * wide + x] = row[static_cast<size_t>(x) * 4 + 3];
    }

    for (int y = 0; y < high; ++y) {
        getRow(row.data(), y);
        // Element rows and columns whose source pixel lies inside the bitmap.
        const int kFirst = std::max(0, r - y), kEnd = std::min(n, high - y + r);
        for (int x = 0; x < wide; ++x) {
            const int cFirst = std::max(0, r - x), cEnd = std::min(n, wide - x + r);
            // Starts at 0, so costs above a neighbour's alpha add nothing. An opaque neighbour at
            // cost 102 offers 153, and the largest offer wins.
            int h = 0;
            for (int k = kFirst; k < kEnd; ++k) {
                const uint8_t* a = alpha.data() + static_cast<size_t>(y - r + k) * wide;
                const uint8_t* e = element_.data() + static_cast<size_t>(k) * n;
                for (int c = cFirst; c < cEnd; ++c) h = std::max(h, a[x - r + c] - e[c]);
            }
            uint8_t* p = row.data() + static_cast<size_t>(x) * 4;
            const int K = p[3];
            // The halo fills only what the text leaves uncovered. With K = 100 and h = 200, L is
            // 200 * 155 / 255 = 121 and M is 221; since L is at most 255 - K, M fits a byte.
            const int L = h * (255 - K) / 255;
            const int M = K + L;
            // Guards the division; a pixel with neither text nor halo keeps its values. The halo
            // colour's own alpha plays no part in the mix.
            if (M > 0) {
                for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((p[i] * K + halo[i] * L) / M);
                p[3] = static_cast<uint8_t>(M);
            }
        }
        QVPutRowRGBA(out, row.data(), 0, y, wide, result->bytesPerRow(), result->bitsPerSample(),
                     result->samplesPerPixel(), result->colorSpaceName(), result->isPlanar(),
                     result->hasAlpha());
    }
    return result;
}
