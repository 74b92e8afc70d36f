#pragma once

#include <cstdint>
#include <memory>

// A byte filter of an encode chain, and the pass-through filter itself. Each filter takes
// bytes, encodes them and hands the result to its successor; the chain ends in a sink that
// appends to a byte buffer. A filter serves one stream: fed any number of times, in pieces of
// any size, then ended once with endOfStream. Its output never depends on how the input was
// split. Forwarding without a successor does nothing.
class QVNullEncodeFilter {
public:
    static std::shared_ptr<QVNullEncodeFilter> init();
    QVNullEncodeFilter() = default;
    virtual ~QVNullEncodeFilter();
    QVNullEncodeFilter(const QVNullEncodeFilter&) = delete;
    QVNullEncodeFilter& operator=(const QVNullEncodeFilter&) = delete;

    void setSuccessor(std::shared_ptr<QVNullEncodeFilter> successor);
    const std::shared_ptr<QVNullEncodeFilter>& successor() const { return successor_; }

    virtual void processBytes(const uint8_t* bytes, int count);
    // Flushes what is pending, writes the end-of-data mark when trailer is set, passes the end on.
    virtual void endOfStream();
    void sendTrailer(bool trailer) { trailer_ = trailer; }

protected:
    void forward(const uint8_t* bytes, int count) {
        if (successor_) successor_->processBytes(bytes, count);
    }
    void forwardEnd() {
        if (successor_) successor_->endOfStream();
    }

    std::shared_ptr<QVNullEncodeFilter> successor_;
    bool trailer_ = true;
};
