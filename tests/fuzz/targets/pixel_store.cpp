// The pixel store made from whatever bitmap a file decodes to, then cut, blurred and written.
#include "FuzzInput.h"
#include "engine/CompactBitmap.h"
#include "platform/image/BitmapImageRep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LogCapture quiet;
    auto bitmap = BitmapImageRep::initWithData(bytesOf(data, size));
    if (!bitmap || int64_t(bitmap->pixelsWide()) * bitmap->pixelsHigh() > kSmallPicturePixels)
        return 0;
    auto store = CompactBitmap::initWithBitmap(bitmap.get());
    if (!store) return 0;
    const Rect frame = store->frame();
    auto cut = store->cutFromRect(Rect{frame.origin, Size{frame.size.width / 2, frame.size.height / 3}},
                                  store->pixelsWide() / 2 + 1, store->pixelsHigh() + 3);
    cut->performGaussianBlur(3);
    store->TIFFRepresentation();
    return 0;
}
