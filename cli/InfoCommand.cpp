/*
 * Prints a picture's layout as "key: value" lines on standard output, while errors go to standard
 * error. The values come from the bitmap's own accessors, with floats passed through decimal so
 * that they are printed without loss.
 */
#include "cli/InfoCommand.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "cli/Arguments.h"
#include "cli/PictureFile.h"
#include "cli/Usage.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ImageMetadata.h"

namespace {

// The shortest decimal that reads back as the same float, never in exponent form.
std::string decimal(float value) {
    // Fixed form needs at most 39 digits before the point for the largest float and fewer than 50
    // characters for the smallest ones, so 64 are enough.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // to_chars writes no terminating null; result.ptr, one past the last character, marks the end.
    return std::string(text, result.ptr);
}

}  // namespace

int infoCommand(const std::vector<std::string>& arguments) {
    Arguments args;
    std::string error;
    if (!args.parse(arguments, {}, {}, &error)) return usageError("info: " + error);
    if (args.operands().size() != 1) return usageError("info takes one FILE");

    // With false a TIFF comes back without pixels, which spares the memory of a large picture.
    // Only properties that describe the bitmap may be asked for below.
    std::shared_ptr<BitmapImageRep> bitmap = readPictureFile(args.operands()[0], &error, false);
    if (!bitmap) return failure(error);
    int compression = 0;
    float factor = 0;
    bitmap->getCompression(&compression, &factor);
    auto yesNo = [](bool b) { return b ? "YES" : "NO"; };
    std::printf("pixelsWide: %d\n", bitmap->pixelsWide());
    std::printf("pixelsHigh: %d\n", bitmap->pixelsHigh());
    std::printf("width: %s\n", decimal(bitmap->size().width).c_str());
    std::printf("height: %s\n", decimal(bitmap->size().height).c_str());
    std::printf("colorSpace: %s\n", bitmap->colorSpaceName().c_str());
    std::printf("bitsPerSample: %d\n", bitmap->bitsPerSample());
    std::printf("samplesPerPixel: %d\n", bitmap->samplesPerPixel());
    std::printf("hasAlpha: %s\n", yesNo(bitmap->hasAlpha()));
    std::printf("isPlanar: %s\n", yesNo(bitmap->isPlanar()));
    std::printf("compression: %d\n", compression);
    std::printf("factor: %s\n", decimal(factor).c_str());
    // As the file says: the picture opens turned upright by it.
    std::printf("orientation: %d\n", bitmap->metadata() ? bitmap->metadata()->orientation() : 1);
    return 0;
}
