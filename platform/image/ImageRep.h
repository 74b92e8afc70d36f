#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Geometry.h"

// The base of the picture representations: a bitmap or a vector picture drawn on demand.
class ImageRep {
public:
    virtual ~ImageRep();

    // The picture's size in points (1/72 inch).
    Size size() const { return size_; }
    void setSize(Size size) { size_ = size; }

    virtual int pixelsWide() const { return pixelsWide_; }
    virtual int pixelsHigh() const { return pixelsHigh_; }

    // A bitmap for the bitmap file types, an EPSImageRep for EPS, PostScript and PDF; nullptr
    // (and one log line) when the file cannot be read or decoded.
    static std::shared_ptr<ImageRep> imageRepWithContentsOfFile(const std::string& path);
    static std::shared_ptr<ImageRep> imageRepWithData(const Data& data);

protected:
    ImageRep() = default;
    ImageRep(int pixelsWide, int pixelsHigh, Size size)
        : size_(size), pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh) {}

    Size size_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
};
