#include "export/QVASCII85EncodeFilter.h"

std::shared_ptr<QVASCII85EncodeFilter> QVASCII85EncodeFilter::init() {
    return std::make_shared<QVASCII85EncodeFilter>();
}

namespace {

// The first `digits` of the five base-85 digits of word, as characters, at out.
char* appendDigits(char* out, uint32_t word, int digits) {
    char group[5];
    for (int i = 4; i >= 0; --i) {
        group[i] = static_cast<char>(word % 85 + 33);
        word /= 85;
    }
    for (int i = 0; i < digits; ++i) *out++ = group[i];
    return out;
}

}  // namespace

void QVASCII85EncodeFilter::processBytes(const uint8_t* bytes, int count) {
    // The state lives in locals here: stores through the character buffer could otherwise
    // alias the members and force a reload per byte.
    uint32_t word = word_;
    int wcnt = wcnt_;
    char* out = outbuffer_ + count_;
    for (int i = 0; i < count; ++i) {
        word = (word << 8) | bytes[i];
        if (++wcnt < 4) continue;
        if (word == 0)
            *out++ = 'z';
        else
            out = appendDigits(out, word, 5);
        word = 0;
        wcnt = 0;
        if (out - outbuffer_ > 71) {
            *out++ = '\n';
            forward(reinterpret_cast<const uint8_t*>(outbuffer_), static_cast<int>(out - outbuffer_));
            out = outbuffer_;
        }
    }
    word_ = word;
    wcnt_ = wcnt;
    count_ = static_cast<int>(out - outbuffer_);
}

void QVASCII85EncodeFilter::endOfStream() {
    if (wcnt_ > 0) {
        // A partial group is padded with zero bytes and never abbreviated.
        char* out = appendDigits(outbuffer_ + count_, word_ << (4 - wcnt_) * 8, wcnt_ + 1);
        count_ = static_cast<int>(out - outbuffer_);
        word_ = 0;
        wcnt_ = 0;
    }
    if (trailer_) {
        outbuffer_[count_++] = '~';
        outbuffer_[count_++] = '>';
    }
    forward(reinterpret_cast<const uint8_t*>(outbuffer_), count_);
    count_ = 0;
    forwardEnd();
}
