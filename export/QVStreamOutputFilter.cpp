/*
 * Gathers incoming bytes in outbuffer_ and appends them to the stream one full block at a time;
 * endOfStream writes the remainder before passing the end on.
 */
#include "export/QVStreamOutputFilter.h"

#include <algorithm>
#include <cstring>

std::shared_ptr<QVStreamOutputFilter> QVStreamOutputFilter::init() {
    return std::make_shared<QVStreamOutputFilter>();
}

void QVStreamOutputFilter::flush() {
    if (stream_) stream_->insert(stream_->end(), outbuffer_, outbuffer_ + count_);
    count_ = 0;
}

void QVStreamOutputFilter::processBytes(const uint8_t* bytes, int count) {
    // Block copies; the same 1000-byte appends as a byte-by-byte loop.
    for (int done = 0; done < count;) {
        // count_ is below 1000 at the start of each pass, so a piece has at least one byte and the
        // loop advances.
        int piece = std::min(count - done, 1000 - count_);
        std::memcpy(outbuffer_ + count_, bytes + done, static_cast<size_t>(piece));
        count_ += piece;
        done += piece;
        if (count_ > 999) flush();
    }
    forward(bytes, count);
}

void QVStreamOutputFilter::endOfStream() {
    if (count_ > 0) flush();
    forwardEnd();
}
