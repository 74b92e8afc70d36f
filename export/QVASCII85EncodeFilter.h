#pragma once

#include "export/QVNullEncodeFilter.h"

#include <cstdint>

// Base-85 text, as ASCII85Decode reads it: "z" for a group of four zero bytes, line feeds only
// after complete groups once a line holds more than 71 characters, "~>" at the end when
// trailer is set.
class QVASCII85EncodeFilter : public QVNullEncodeFilter {
public:
    static std::shared_ptr<QVASCII85EncodeFilter> init();

    void processBytes(const uint8_t* bytes, int count) override;
    void endOfStream() override;

private:
    uint32_t word_ = 0;
    int wcnt_ = 0;
    char outbuffer_[100];
    int count_ = 0;
};
