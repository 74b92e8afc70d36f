#pragma once

#include "export/QVNullEncodeFilter.h"
#include "platform/foundation/Data.h"

// The end of a chain: appends what it receives to a byte buffer it does not own, in blocks of
// 1000 bytes; the buffer is complete after endOfStream. Writes no mark. Bytes are also passed
// on unchanged to a successor, if one is set.
class QVStreamOutputFilter : public QVNullEncodeFilter {
public:
    static std::shared_ptr<QVStreamOutputFilter> init();

    void setStream(Data* stream) { stream_ = stream; }
    Data* stream() const { return stream_; }

    void processBytes(const uint8_t* bytes, int count) override;
    void endOfStream() override;

private:
    void flush();

    Data* stream_ = nullptr;
    uint8_t outbuffer_[1024];
    int count_ = 0;
};
