#pragma once

#include <cstddef>

#include "platform/foundation/Data.h"

// Moves the bytes after the range down over it and shortens the buffer by length. A range
// that does not lie within the buffer removes nothing and answers false.
bool removeBytesInRange(Data& data, size_t location, size_t length);
