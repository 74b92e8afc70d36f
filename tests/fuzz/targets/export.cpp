// The export types written from bitmaps of every layout a bitmap can hold. Five bytes choose
// the picture: the export type, the width and height (1 to 64), the depth, planes, alpha and
// colour space, and the samples per pixel (those of the colour space, or any count) and row
// padding. The rest fills the planes, over and over.
#include <array>
#include <vector>

#include "FuzzInput.h"
#include "export/ExportTypes.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

struct Space {
    const std::string* name;
    int colours;
};

const std::array<Space, 7> spaces = {{{&NSCalibratedWhiteColorSpace, 1},
                                      {&NSDeviceWhiteColorSpace, 1},
                                      {&NSCalibratedBlackColorSpace, 1},
                                      {&NSDeviceBlackColorSpace, 1},
                                      {&NSCalibratedRGBColorSpace, 3},
                                      {&NSDeviceRGBColorSpace, 3},
                                      {&NSDeviceCMYKColorSpace, 4}}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    LogCapture quiet;
    const int type = data[0] % 6, wide = 1 + data[1] % 64, high = 1 + data[2] % 64;
    const int bits = 1 << (data[3] & 3);
    const bool planar = data[3] & 4, alpha = data[3] & 8;
    const Space& space = spaces[(data[3] >> 4) % spaces.size()];
    int samples = space.colours + (alpha ? 1 : 0);
    if (data[4] & 1) samples = 1 + (data[4] >> 1) % 5;  // a layout at odds with its space
    const int padding = (data[4] >> 4) % 8;

    const int rowBytes = ((planar ? 1 : samples) * bits * wide + 7) / 8 + padding;
    std::vector<uint8_t> pixels(size_t(rowBytes) * high * (planar ? samples : 1));
    const uint8_t* fill = data + 5;
    const size_t fillSize = size - 5;
    for (size_t i = 0; i < pixels.size() && fillSize > 0; ++i) pixels[i] = fill[i % fillSize];
    uint8_t* planes[5] = {};
    for (int p = 0; p < (planar ? samples : 1); ++p)
        planes[p] = pixels.data() + size_t(p) * rowBytes * high;

    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(planes, wide, high, bits, samples, alpha,
                                                           planar, *space.name, rowBytes, 0);
    if (bitmap) dataForBitmap(*bitmap, type);
    return 0;
}
