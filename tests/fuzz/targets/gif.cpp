// decodeGIF of any bytes: a bitmap or nullptr with one log line, nothing else.
#include "FuzzInput.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/Decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LogCapture quiet;
    decodeGIF(bytesOf(data, size));
    return 0;
}
