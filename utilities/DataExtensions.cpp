/*
 * Erases a byte range from a buffer in place, after checking it against the buffer's size.
 */
#include "utilities/DataExtensions.h"

#include <iterator>

bool removeBytesInRange(Data& data, size_t location, size_t length) {
    // Subtracting, rather than adding location and length, keeps a huge length from wrapping
    // around.
    if (location > data.size() || length > data.size() - location) return false;
    auto first = data.begin() + static_cast<std::ptrdiff_t>(location);
    data.erase(first, first + static_cast<std::ptrdiff_t>(length));
    return true;
}
