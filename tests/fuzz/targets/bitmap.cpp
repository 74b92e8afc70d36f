// The decoder chosen by the file's signature, as every picture that is opened goes.
#include "FuzzInput.h"
#include "platform/image/BitmapImageRep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LogCapture quiet;
    BitmapImageRep::initWithData(bytesOf(data, size));
    return 0;
}
