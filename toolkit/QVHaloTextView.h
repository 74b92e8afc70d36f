#pragma once

#include <array>
#include <cstdint>

#include "toolkit/QVTextImageView.h"

// One line of text in a soft glow of a halo colour whose reach grows with the font size:
// the alpha of the text is dilated with a cone-shaped element and the halo laid under the
// text. Black in white unless set otherwise.
class QVHaloTextView : public QVTextImageView {
public:
    explicit QVHaloTextView(Rect frame = {});

    void setHaloColor(const Color& color);
    const Color& haloColor() const { return haloColor_; }
    // The halo's reach in proportion to the font size.
    void setHaloRatio(double ratio);
    double haloRatio() const { return halo_; }

    // The element of odd size n: 0 at the centre rising to 255 at the radius (n / 2, or 1.4
    // for n = 3), 255 outside.
    void buildStructureElement(int size);
    const std::array<uint8_t, 4096>& element() const { return element_; }
    // The element's size for the font and ratio: 0 when there is no halo, else odd, at most 63.
    int elementSize() const;
    // A new bitmap of the same size: the text over its halo. Without a halo, the bitmap
    // itself. The bitmap is 8-bit meshed RGBA.
    std::shared_ptr<BitmapImageRep> haloBitmapFromBitmap(std::shared_ptr<BitmapImageRep> bitmap);

protected:
    Size imageSize() const override { return frame().size; }
    std::vector<QVTextRasterizer::Run> runs(Size size, QVTextRasterizer::Metrics metrics) const override;
    std::shared_ptr<BitmapImageRep> finish(std::shared_ptr<BitmapImageRep> reduced) override {
        return haloBitmapFromBitmap(std::move(reduced));
    }

private:
    Color haloColor_ = Color::whiteColor();
    double halo_ = 0.12;
    std::array<uint8_t, 4096> element_{};
};
