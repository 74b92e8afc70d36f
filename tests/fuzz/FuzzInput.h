#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Log.h"

// The entry point every fuzz target defines; libFuzzer or the replay driver calls it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline Data bytesOf(const uint8_t* data, size_t size) { return Data(data, data + size); }
inline std::string textOf(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Pictures up to this many pixels go on through the slower steps (writers, tools); larger ones
// only through the decoder, so that fuzzing keeps its pace.
constexpr int64_t kSmallPicturePixels = 64 * 64;
