/*
 * Measures and paints a line of text with Qt fonts, converting between unscaled units with y up
 * and device pixels with y down. measure and rasterize both take their font from qFont, so at
 * equal scales the measured width belongs to the font that is painted. rasterize paints into a
 * temporary QImage and copies its rows into the bitmap it returns.
 */
#include "toolkit/gui/QtTextRasterizer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

void QtTextRasterizer::install() {
    static QtTextRasterizer rasterizer;
    if (!current()) setCurrent(&rasterizer);
}

QFont QtTextRasterizer::qFont(const Graphics::Font& font, float scale) {
    const QString name = QString::fromStdString(font.name);
    // "Helvetica-BoldOblique" splits at the first hyphen into family "Helvetica" and face
    // "BoldOblique"; without a hyphen the face is empty, hence neither bold nor italic.
    const QString family = name.section('-', 0, 0);
    const QString face = name.section('-', 1);
    QFont result;
    if (family.compare("Helvetica", Qt::CaseInsensitive) == 0 || family.isEmpty()) {
        result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        result.setStyleHint(QFont::SansSerif);
    } else {
        result = QFont(family);
    }
    result.setBold(face.contains("Bold", Qt::CaseInsensitive));
    result.setItalic(face.contains("Oblique", Qt::CaseInsensitive) ||
                     face.contains("Italic", Qt::CaseInsensitive));
    // Rounds to whole pixels: 12.5 at scale 1.5 is 18.75, which becomes 19. Qt refuses a pixel
    // size of zero or less, hence the minimum of 1.
    result.setPixelSize(std::max(1, static_cast<int>(font.size * scale + 0.5f)));
    return result;
}

QVTextRasterizer::Metrics QtTextRasterizer::measure(const std::string& text, const Graphics::Font& font,
                                                    float scale) {
    const QFontMetricsF metrics(qFont(font, scale));
    // Dividing by scale returns to the caller's units; the descent is negated because it lies
    // below the baseline.
    return {static_cast<float>(metrics.horizontalAdvance(QString::fromStdString(text)) / scale),
            static_cast<float>(-metrics.descent() / scale)};
}

std::shared_ptr<BitmapImageRep> QtTextRasterizer::rasterize(int wide, int high, float scale,
                                                           const std::string& text,
                                                           const Graphics::Font& font,
                                                           const std::vector<Run>& runs) {
    std::shared_ptr<BitmapImageRep> bitmap = BitmapImageRep::initWithBitmapDataPlanes(
        nullptr, wide, high, 8, 4, true, false, NSCalibratedRGBColorSpace, 0, 0);
    if (!bitmap) return nullptr;
    // Premultiplied RGBA bytes, as the bitmap keeps them.
    QImage image(wide, high, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image's rows are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(qFont(font, scale));
        const QString line = QString::fromStdString(text);
        for (const Run& run : runs) {
            float r, g, b, a;
            run.color.getRed(&r, &g, &b, &a);
            painter.setPen(QColor::fromRgbF(r, g, b, a));
            // run.at is the start of the baseline, counted from the bottom: y 5 at scale 2 in a
            // height of 40 paints at 30.
            painter.drawText(QPointF(run.at.x * scale, high - run.at.y * scale), line);
        }
    }
    const size_t rowBytes = static_cast<size_t>(wide) * 4;
    // Copied row by row, as the bitmap sets its own bytesPerRow.
    for (int y = 0; y < high; ++y)
        std::memcpy(bitmap->bitmapData() + static_cast<size_t>(y) * bitmap->bytesPerRow(),
                    image.constScanLine(y), rowBytes);
    return bitmap;
}
