#pragma once

#include "platform/foundation/Data.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Each byte as two lower-case hexadecimal digits, high half first.
std::string hexdump(const uint8_t* bytes, size_t count);

// One byte for each pair of lower-case hexadecimal digits. Reading stops at the first
// character that is not one and at a digit left without a partner.
Data unhexdump(const char* text);
