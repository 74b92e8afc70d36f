/*
 * Turns a byte stream into literal and repeat records, collecting pending bytes in buffer_ across
 * calls. processBytes sends a record once its extent is certain; endOfStream sends what is left,
 * then the optional mark.
 */
#include "export/QVRunLengthEncodeFilter.h"

#include <algorithm>
#include <cstring>

std::shared_ptr<QVRunLengthEncodeFilter> QVRunLengthEncodeFilter::init() {
    return std::make_shared<QVRunLengthEncodeFilter>();
}

int QVRunLengthEncodeFilter::sendLiteral(int length, int pending) {
    buffer_[0] = static_cast<uint8_t>(length - 1);
    forward(buffer_, length + 1);
    std::memmove(buffer_ + 1, buffer_ + 1 + length, static_cast<size_t>(pending - length));
    return pending - length;
}

void QVRunLengthEncodeFilter::sendRun(int run) {
    buffer_[0] = static_cast<uint8_t>(257 - run);  // the repeated byte is pending at buffer_[1]
    forward(buffer_, 2);
}

void QVRunLengthEncodeFilter::processBytes(const uint8_t* bytes, int count) {
    // The state lives in locals here: stores into the byte buffer could otherwise alias the
    // members and force a reload per byte.
    int pending = count_, run = run_, last = last_;
    uint8_t* data = buffer_ + 1;
    for (int i = 0; i < count; ++i) {
        int b = bytes[i];
        data[pending++] = static_cast<uint8_t>(b);
        if (b == last) {
            ++run;
            // The bytes before the run leave as literals, so from here on the pending bytes are
            // exactly the run that sendRun expects.
            if (run == 3 && pending > 3) {
                pending = sendLiteral(pending - 3, pending);
            } else if (run == 128) {
                sendRun(run);
                pending = 0;
                run = 0;
                last = -1;
            }
        } else {
            if (run > 2) {
                sendRun(run);
                data[0] = static_cast<uint8_t>(b);
                pending = 1;
            }
            // Waiting until 130 are pending still keeps the literal before a run within 128: 129
            // pending plus two more equal bytes make 131, and 131 - 3 is 128.
            if (pending > 129) pending = sendLiteral(128, pending);
            last = b;
            run = 1;
        }
    }
    count_ = pending;
    run_ = run;
    last_ = last;
}

void QVRunLengthEncodeFilter::endOfStream() {
    // A run of one or two goes out as literals; 130 pending bytes become records of 128 and 2.
    if (run_ > 2) {
        sendRun(run_);
        count_ = 0;
        run_ = 0;
        last_ = -1;
    }
    while (count_ > 0) count_ = sendLiteral(std::min(count_, 128), count_);
    if (trailer_) {
        const uint8_t endOfData = 128;
        forward(&endOfData, 1);
    }
    forwardEnd();
}
