/*
 * Wraps picture representations in an image with a size of its own and exports the first one as
 * TIFF. The loading methods take the initial size from the representation they read. Export
 * renders a vector picture or wraps an existing bitmap, then applies the image's current size.
 */
#include "platform/image/Image.h"

#include "platform/image/BitmapImageRep.h"
#include "platform/image/EPSImageRep.h"

std::shared_ptr<Image> Image::initWithSize(Size size) {
    if (size.width < 0 || size.height < 0) return nullptr;
    auto image = std::shared_ptr<Image>(new Image);
    image->size_ = size;
    return image;
}

std::shared_ptr<Image> Image::initWithContentsOfFile(const std::string& path) {
    auto rep = ImageRep::imageRepWithContentsOfFile(path);
    if (!rep) return nullptr;
    auto image = initWithSize(rep->size());
    image->addRepresentation(std::move(rep));
    return image;
}

std::shared_ptr<Image> Image::initWithData(const Data& data) {
    auto rep = ImageRep::imageRepWithData(data);
    if (!rep) return nullptr;
    auto image = initWithSize(rep->size());
    image->addRepresentation(std::move(rep));
    return image;
}

void Image::addRepresentation(std::shared_ptr<ImageRep> rep) {
    // Null is dropped, so the entries of reps_ can be used without a check.
    if (rep) reps_.push_back(std::move(rep));
}

Data Image::TIFFRepresentation() const {
    if (reps_.empty()) return {};
    std::shared_ptr<BitmapImageRep> bitmap;
    if (auto eps = std::dynamic_pointer_cast<EPSImageRep>(reps_.front())) {
        bitmap = eps->render();
    } else if (auto original = std::dynamic_pointer_cast<BitmapImageRep>(reps_.front())) {
        // A second bitmap over the same planes, so the original keeps its own size.
        uint8_t* planes[5];
        // The planes still belong to the original, which reps_ keeps alive during the export.
        original->getBitmapDataPlanes(planes);
        bitmap = BitmapImageRep::initWithBitmapDataPlanes(
            planes, original->pixelsWide(), original->pixelsHigh(), original->bitsPerSample(),
            original->samplesPerPixel(), original->hasAlpha(), original->isPlanar(),
            original->colorSpaceName(), original->bytesPerRow(), original->bitsPerPixel());
    }
    if (!bitmap) return {};
    // Sets the size in points only; the pixel count stays the same.
    bitmap->setSize(size_);
    // The explicit 1 asks for no compression, whatever setting a rendered page carries.
    return bitmap->TIFFRepresentationUsingCompression(1, 0);
}

std::vector<std::string> Image::imageFileTypes() {
    std::vector<std::string> types = BitmapImageRep::imageFileTypes();
    types.insert(types.end(), {"eps", "ps", "pdf"});
    return types;
}
