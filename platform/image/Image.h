#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Geometry.h"

class ImageRep;

// A picture of a size in points with its representations.
class Image {
public:
    static std::shared_ptr<Image> initWithSize(Size size);  // nullptr for a negative size
    // An image of the file's one representation at its size; nullptr when it cannot be read.
    static std::shared_ptr<Image> initWithContentsOfFile(const std::string& path);
    static std::shared_ptr<Image> initWithData(const Data& data);

    Size size() const { return size_; }
    void setSize(Size size) { size_ = size; }

    void addRepresentation(std::shared_ptr<ImageRep> rep);
    const std::vector<std::shared_ptr<ImageRep>>& representations() const { return reps_; }

    // The first representation as uncompressed TIFF of the image's size: a bitmap as it is, a
    // vector picture rendered. No data when there is none or rendering fails.
    Data TIFFRepresentation() const;

    // Every file extension a picture can be read from, lower case: the bitmap types and eps,
    // ps, pdf.
    static std::vector<std::string> imageFileTypes();

private:
    Image() = default;

    Size size_;
    std::vector<std::shared_ptr<ImageRep>> reps_;
};
