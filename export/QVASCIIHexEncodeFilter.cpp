/*
 * Turns bytes into hexadecimal text and forwards it a line at a time. The unfinished line waits in
 * outbuffer_ between calls, so endOfStream must follow the last processBytes.
 */
#include "export/QVASCIIHexEncodeFilter.h"

namespace {
const char hexCharacters[] = "0123456789ABCDEF";
}

std::shared_ptr<QVASCIIHexEncodeFilter> QVASCIIHexEncodeFilter::init() {
    return std::make_shared<QVASCIIHexEncodeFilter>();
}

void QVASCIIHexEncodeFilter::processBytes(const uint8_t* bytes, int count) {
    char* out = outbuffer_ + count_;  // a local, so that the stores need not reload count_
    for (int i = 0; i < count; ++i) {
        uint8_t b = bytes[i];
        out[0] = hexCharacters[b >> 4];
        out[1] = hexCharacters[b & 15];
        out += 2;
        // Two characters per byte make this first true at 72, so a line carries 36 bytes and the
        // buffer never holds more than 73 characters here.
        if (out - outbuffer_ > 71) {
            *out++ = '\n';
            forward(reinterpret_cast<const uint8_t*>(outbuffer_), static_cast<int>(out - outbuffer_));
            out = outbuffer_;
        }
    }
    count_ = static_cast<int>(out - outbuffer_);
}

void QVASCIIHexEncodeFilter::endOfStream() {
    if (trailer_) outbuffer_[count_++] = '>';
    forward(reinterpret_cast<const uint8_t*>(outbuffer_), count_);
    count_ = 0;
    forwardEnd();
}
