// Draws the images Clarivo paints with and writes them as TIFF files into the folder given:
//     clarivo-generate-resources resources/
// Labels are plain RGB; the others carry unassociated alpha. The application icon is a PNG.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <tiffio.h>

#include <cstdio>
#include <string>

namespace {

bool writeTiff(const std::string& path, const QImage& source, bool alpha) {
    QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    const uint16_t samples = alpha ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(image.height()));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 72.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 72.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (alpha) {
        uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    bool ok = true;
    for (int y = 0; y < image.height() && ok; ++y)
        ok = TIFFWriteScanline(tif, image.scanLine(y), static_cast<uint32_t>(y), 0) >= 0;
    TIFFClose(tif);
    return ok;
}

// A word in light text on a panel whose blue exceeds its red and green; the module shows that
// background half transparent over the picture.
QImage label(const QString& word) {
    QFont font("DejaVu Sans", 11, QFont::Bold);
    font.setPixelSize(13);
    QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(word) + 12, metrics.height() + 6, QImage::Format_RGB888);
    image.fill(QColor(24, 32, 96));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(250, 250, 240));
    painter.drawText(image.rect(), Qt::AlignCenter, word);
    return image;
}

QImage transparent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A small cross centred on its middle pixel, dark with a light outline to show on any picture.
QImage cross() {
    QImage image = transparent(11, 11);
    QPainter painter(&image);
    painter.fillRect(4, 0, 3, 11, QColor(255, 255, 255));
    painter.fillRect(0, 4, 11, 3, QColor(255, 255, 255));
    painter.fillRect(5, 1, 1, 9, QColor(0, 0, 0));
    painter.fillRect(1, 5, 9, 1, QColor(0, 0, 0));
    return image;
}

// Hues counter-clockwise from the positive x axis: red at 0°, green at 120°, blue at 240°,
// fading to grey at the centre as the balance pushes do.
QImage hueRing(int size) {
    QImage image = transparent(size, size);
    const double centre = (size - 1) / 2.0, radius = size / 2.0;
    for (int row = 0; row < size; ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < size; ++column) {
            double dx = column - centre, dy = centre - row;  // y up
            double r = std::sqrt(dx * dx + dy * dy) / radius;
            if (r > 1.0) continue;
            double hue = std::atan2(dy, dx) * 180.0 / M_PI;
            if (hue < 0) hue += 360.0;
            QColor colour = QColor::fromHsvF(hue / 360.0, std::min(1.0, r), 1.0);
            double edge = std::min(1.0, (1.0 - r) * radius);  // soft outer edge
            line[column] = qRgba(colour.red(), colour.green(), colour.blue(), qRound(255 * edge));
        }
    }
    return image;
}

// The handle of the two-dimensional slider: a light disc with a dark rim.
QImage knob() {
    QImage image = transparent(13, 13);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 30, 30), 1.5));
    painter.setBrush(QColor(235, 235, 235));
    painter.drawEllipse(QRectF(1.5, 1.5, 10, 10));
    return image;
}

// The Levels mark: a small upward triangle.
QImage mark() {
    QImage image = transparent(9, 9);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(4.5, 0.5);
    path.lineTo(8.5, 8.5);
    path.lineTo(0.5, 8.5);
    path.closeSubpath();
    painter.setPen(QPen(QColor(20, 20, 20), 1));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPath(path);
    return image;
}

// The icon of the action drag source: a small slider-and-arrow emblem.
QImage action() {
    QImage image = transparent(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    painter.setBrush(QColor(250, 210, 90));
    painter.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    for (int i = 0; i < 3; ++i) painter.drawLine(QPointF(9, 10 + 6 * i), QPointF(23, 10 + 6 * i));
    painter.setBrush(QColor(40, 40, 40));
    painter.drawEllipse(QPointF(13, 10), 2.5, 2.5);
    painter.drawEllipse(QPointF(19, 16), 2.5, 2.5);
    painter.drawEllipse(QPointF(11, 22), 2.5, 2.5);
    return image;
}

// The ring of the circular slider: a groove of radius 37.5 (the knob's path, three quarters of
// the half size) with a tick every 30 degrees, 0 to the right, counter-clockwise.
QImage circularSliderOutline() {
    QImage image = transparent(100, 100);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(50, 50);
    painter.setPen(QPen(QColor(85, 85, 85), 1));
    painter.setBrush(QColor(200, 200, 200));
    painter.drawEllipse(centre, 43, 43);
    painter.setBrush(QColor(235, 235, 235));
    painter.drawEllipse(centre, 32, 32);
    painter.setPen(QPen(QColor(60, 60, 60), 1.2));
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const double a = qDegreesToRadians(static_cast<double>(degrees));
        const QPointF direction(std::cos(a), -std::sin(a));  // y down in the image
        painter.drawLine(centre + direction * 44, centre + direction * 48);
    }
    return image;
}

// The knob that runs in that groove: a small dark disc with a light centre.
QImage circularSliderKnob() {
    QImage image = transparent(10, 10);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 20, 20), 1));
    painter.setBrush(QColor(70, 90, 160));
    painter.drawEllipse(QRectF(0.5, 0.5, 9, 9));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 235, 250));
    painter.drawEllipse(QRectF(3.5, 3.5, 3, 3));
    return image;
}

// The application icon: a landscape split by the before/after divider, dull on the left
// (the original), clear on the right.
QImage icon() {
    QImage image = transparent(256, 256);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(38, 50, 56));
    painter.drawRoundedRect(QRectF(16, 32, 224, 192), 18, 18);
    QPainterPath picture;
    picture.addRoundedRect(QRectF(26, 42, 204, 172), 10, 10);
    painter.setClipPath(picture);
    QLinearGradient sky(0, 42, 0, 214);
    sky.setColorAt(0, QColor(47, 127, 216));
    sky.setColorAt(1, QColor(255, 195, 90));
    painter.fillRect(QRectF(26, 42, 204, 172), sky);
    painter.setBrush(QColor(255, 243, 196));
    painter.drawEllipse(QPointF(168, 110), 24, 24);
    painter.setBrush(QColor(46, 139, 62));
    painter.drawPolygon(QPolygonF({{26, 184}, {88, 124}, {128, 160}, {172, 116}, {230, 176}, {230, 214}, {26, 214}}));
    QPainterPath ground(QPointF(26, 198));
    ground.quadTo(128, 170, 230, 198);
    ground.lineTo(230, 214);
    ground.lineTo(26, 214);
    painter.setBrush(QColor(31, 107, 44));
    painter.drawPath(ground);
    const QPolygonF original({{0, 0}, {148, 0}, {108, 256}, {0, 256}});
    painter.setBrush(QColor(125, 125, 125, 158));
    painter.drawPolygon(original);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawLine(QPointF(148, 0), QPointF(108, 256));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clarivo-generate-resources FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string folder = std::string(argv[1]) + "/";
    struct Item { const char* name; QImage image; bool alpha; };
    const Item items[] = {
        {"Current", label("Current"), false},  {"Original", label("Original"), false},
        {"Cross", cross(), true},              {"HueRing", hueRing(128), true},
        {"Knob", knob(), true},                {"Mark", mark(), true},
        {"action", action(), true},
        {"CircularSliderOutline", circularSliderOutline(), true},
        {"CircularSliderKnob", circularSliderKnob(), true},
    };
    int failures = 0;
    for (const Item& item : items) {
        std::string path = folder + item.name + ".tiff";
        if (!writeTiff(path, item.image, item.alpha)) {
            std::fprintf(stderr, "clarivo-generate-resources: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    if (!icon().save(QString::fromStdString(folder + "clarivo.png"))) {
        std::fprintf(stderr, "clarivo-generate-resources: cannot write %sclarivo.png\n", folder.c_str());
        ++failures;
    }
    return failures ? 1 : 0;
}
