/*
 * Builds the short pieces of PostScript text that go around the image samples, and estimates the
 * buffer for the encoded file. The numbers come from the same bitmap as the samples, so text and
 * data agree.
 */
#include "export/EPSText.h"

#include "platform/image/BitmapImageRep.h"

#include <charconv>

void writeText(QVNullEncodeFilter& filter, const std::string& text) {
    filter.processBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}

std::string fixed6(double value) {
    char text[400];  // room for the largest double printed in full
    // The longest finite result is 317 characters (sign, 309 digits, point, six decimals), so the
    // conversion cannot run out of room.
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

int colourComponents(const BitmapImageRep& bitmap) {
    return bitmap.samplesPerPixel() - (bitmap.hasAlpha() ? 1 : 0);
}

std::string imageMatrixLine(const BitmapImageRep& bitmap) {
    int w = bitmap.pixelsWide(), h = bitmap.pixelsHigh();
    Size size = bitmap.size();
    // 200 by 100 pixels at size 100 by 50 give "200 100 8 [ 2.000000 0 0 -2.000000 0 100]".
    return std::to_string(w) + " " + std::to_string(h) + " 8 [ " + fixed6(w / double(size.width)) +
           " 0 0 " + fixed6(-h / double(size.height)) + " 0 " + std::to_string(h) + "]\n";
}

std::string colorimageLine(const BitmapImageRep& bitmap) {
    return "false " + std::to_string(colourComponents(bitmap)) + " colorimage\n\n";
}

size_t encodedSize(const BitmapImageRep& bitmap, size_t out, size_t in) {
    size_t samples = size_t(bitmap.pixelsWide()) * size_t(bitmap.pixelsHigh()) * size_t(colourComponents(bitmap));
    // The division drops a partial line, which the added out covers: 100 samples at 73 per 36 give
    // 2 * 73 + 73 + 1024 = 1243.
    return samples / in * out + out + 1024;
}
