#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/image/Color.h"
#include "platform/view/Graphics.h"
#include "platform/view/View.h"
#include "toolkit/QVTextRasterizer.h"

class BitmapImageRep;

// A view showing one line of text as a finished, anti-aliased picture: the text is drawn at
// four times the resolution, reduced four to one with an alpha-weighted box filter, and the
// result kept and composited on every redraw. Setters only mark the picture out of date; the
// next redraw rebuilds it. The background shows through.
class QVTextImageView : public View {
public:
    void setFont(const Graphics::Font& font);
    const Graphics::Font& font() const { return font_; }
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    void setTitleColor(const Color& color);
    const Color& titleColor() const { return titleColor_; }
    // 0 left, 1 right, anything else centred.
    void setAlignment(int align);
    int alignment() const { return align_; }

    bool isOpaque() const override { return false; }
    void drawRect(Rect rect) override;

    // Draws the text at four times the size and builds the picture from it.
    void buildImage();
    // The picture from a drawing at four times the size.
    virtual void buildResampledImageFromBitmap(const BitmapImageRep& bitmap);

    // The picture; nullptr before the first build or when the view is empty.
    const Raster* image() const { return image_.get(); }
    bool imageIsValid() const { return imageIsValid_; }

    // A bitmap of a quarter of the size (remainders dropped) whose pixels are the
    // alpha-weighted means of the 4 × 4 blocks; nullptr when that is empty.
    static std::shared_ptr<BitmapImageRep> reducedBitmap(const BitmapImageRep& bitmap);

protected:
    QVTextImageView(Rect frame, const Color& titleColor);

    // Called by every setter.
    void invalidate() { imageIsValid_ = false; }
    // The size of the picture in units.
    virtual Size imageSize() const = 0;
    // The drawings of the title for a picture of the size, with the text's metrics.
    virtual std::vector<QVTextRasterizer::Run> runs(Size size, QVTextRasterizer::Metrics metrics) const = 0;
    // The reduced bitmap as shown; subclasses may work on it.
    virtual std::shared_ptr<BitmapImageRep> finish(std::shared_ptr<BitmapImageRep> reduced) {
        return reduced;
    }

private:
    Graphics::Font font_{"Helvetica-Bold", 14};
    std::string title_;
    Color titleColor_;
    int align_ = 4;
    std::shared_ptr<const Raster> image_;
    bool imageIsValid_ = false;
};
