#pragma once

#include "export/QVNullEncodeFilter.h"

// Hexadecimal text, as readhexstring and ASCIIHexDecode read it: upper-case digits in lines of
// 72 and a line feed; the last line ends without one, after the ">" mark when trailer is set.
class QVASCIIHexEncodeFilter : public QVNullEncodeFilter {
public:
    static std::shared_ptr<QVASCIIHexEncodeFilter> init();

    void processBytes(const uint8_t* bytes, int count) override;
    void endOfStream() override;

private:
    char outbuffer_[100];
    int count_ = 0;
};
