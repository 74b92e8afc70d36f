#pragma once

#include "export/QVNullEncodeFilter.h"

#include <cstdint>

// Byte-oriented run-length records, as RunLengthDecode reads them: length L 0..127 and L + 1
// literal bytes, or length 257 − n and one byte repeated n (3..128) times; 128 ends the data
// when trailer is set. Two equal bytes stay literal; three or more are always a run.
class QVRunLengthEncodeFilter : public QVNullEncodeFilter {
public:
    static std::shared_ptr<QVRunLengthEncodeFilter> init();

    void processBytes(const uint8_t* bytes, int count) override;
    void endOfStream() override;

private:
    // Sends the first length of the pending bytes as a literal record and moves the rest to
    // the front; answers how many remain pending.
    int sendLiteral(int length, int pending);
    void sendRun(int run);  // the pending bytes, run equal ones, as one repeat record

    // buffer_[0] is the length byte of the record being sent; the pending bytes follow it.
    uint8_t buffer_[300];
    int count_ = 0;
    int run_ = 0;
    int last_ = -1;
};
