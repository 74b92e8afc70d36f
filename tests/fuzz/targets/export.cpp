// Every export type written from whatever bitmap a file decodes to; the first byte picks the
// type, the rest is the picture.
#include "FuzzInput.h"
#include "export/ExportTypes.h"
#include "platform/image/BitmapImageRep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    LogCapture quiet;
    auto bitmap = BitmapImageRep::initWithData(bytesOf(data + 1, size - 1));
    if (!bitmap || int64_t(bitmap->pixelsWide()) * bitmap->pixelsHigh() > kSmallPicturePixels)
        return 0;
    dataForBitmap(*bitmap, data[0] % 6);
    return 0;
}
