/*
 * Brings pictures from PPM bytes and from bitmaps into one form, tightly packed RGB rows, so that
 * the tests can compare them by plain memory comparison. Input that cannot be read becomes an
 * empty picture, which the search then treats as not found, so a failed capture cannot pass as a
 * match.
 */
#include "Screenshot.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/CompactBitmap.h"

namespace {

// The next number of a PNM header, skipping white space and comments.
bool headerNumber(std::istringstream& in, int& value) {
    for (;;) {
        in >> std::ws;
        if (in.peek() != '#') break;
        std::string comment;
        std::getline(in, comment);
    }
    return bool(in >> value);
}

}  // namespace

Screenshot Screenshot::fromPPM(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    if (!(in >> magic) || magic != "P6" || !headerNumber(in, width) || !headerNumber(in, height) ||
        !headerNumber(in, maxval) || maxval != 255 || width <= 0 || height <= 0) {
        return {};
    }
    in.get();  // the one white-space byte before the samples
    const size_t offset = size_t(in.tellg());
    const size_t size = size_t(width) * height * 3;
    // A cut-off file gives an empty picture instead of a read past its end; bytes after the
    // samples are ignored.
    if (bytes.size() < offset + size) return {};
    Screenshot shot{width, height, std::vector<uint8_t>(size)};
    std::memcpy(shot.rgb.data(), bytes.data() + offset, size);
    return shot;
}

Screenshot Screenshot::fromBitmap(const CompactBitmap& bitmap) {
    Screenshot shot{bitmap.pixelsWide(), bitmap.pixelsHigh(), {}};
    shot.rgb.resize(size_t(shot.width) * shot.height * 3);
    for (int y = 0; y < shot.height; ++y) {
        // Bitmap rows may be longer than their samples, so each is copied on its own to leave the
        // padding out; the bitmap must hold packed 8-bit RGB.
        std::memcpy(shot.rgb.data() + size_t(y) * shot.width * 3,
                    bitmap.bitmapData() + size_t(y) * bitmap.bytesPerRow(), size_t(shot.width) * 3);
    }
    return shot;
}

void Screenshot::writePPM(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
}

Screenshot Screenshot::crop(int x, int y, int w, int h) const {
    // Clamping the right edge to at least left keeps the size from going negative. In a picture
    // 100 wide, x = -10 with w = 30 gives 0 to 20; a rectangle wholly outside gives an empty part.
    const int left = std::clamp(x, 0, width), top = std::clamp(y, 0, height);
    const int right = std::clamp(x + w, left, width), bottom = std::clamp(y + h, top, height);
    Screenshot part{right - left, bottom - top, {}};
    for (int row = top; row < bottom; ++row) {
        const uint8_t* from = this->row(row) + size_t(left) * 3;
        part.rgb.insert(part.rgb.end(), from, from + size_t(part.width) * 3);
    }
    return part;
}

std::optional<Location> findExactly(const Screenshot& haystack, const Screenshot& needle) {
    if (needle.empty() || needle.width > haystack.width || needle.height > haystack.height) return {};
    const size_t rowBytes = size_t(needle.width) * 3;
    // The bound includes equality, so a needle as large as the haystack is still tried at (0, 0).
    for (int y = 0; y + needle.height <= haystack.height; ++y) {
        const uint8_t* row = haystack.row(y);
        for (int x = 0; x + needle.width <= haystack.width; ++x) {
            // The needle's first row acts as a filter: the other rows are compared only where it
            // matches.
            if (std::memcmp(row + size_t(x) * 3, needle.row(0), rowBytes) != 0) continue;
            int matched = 1;
            while (matched < needle.height &&
                   std::memcmp(haystack.row(y + matched) + size_t(x) * 3, needle.row(matched), rowBytes) == 0) {
                ++matched;
            }
            if (matched == needle.height) return Location{x, y};
        }
    }
    return {};
}
