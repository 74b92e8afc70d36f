#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class CompactBitmap;

// A picture as rows of 8-bit RGB samples, top row first, without padding.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    bool empty() const { return width == 0 || height == 0; }
    const uint8_t* row(int y) const { return rgb.data() + size_t(y) * width * 3; }

    // Reads a binary PPM (P6, maxval 255), as `import` writes it.
    static Screenshot fromPPM(const std::string& bytes);
    static Screenshot fromBitmap(const CompactBitmap& bitmap);
    void writePPM(const std::filesystem::path& path) const;
    // The part of the picture in the rectangle, cut at the picture's edges.
    Screenshot crop(int x, int y, int width, int height) const;
    bool operator==(const Screenshot&) const = default;
};

struct Location {
    int x = 0, y = 0;
};

// Where the needle appears pixel for pixel in the haystack (the top-left corner of the first
// match along the rows); nothing when it does not.
std::optional<Location> findExactly(const Screenshot& haystack, const Screenshot& needle);
