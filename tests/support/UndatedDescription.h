#pragma once

#include <string>

// An action description without its time stamp line, which moves on by the second.
inline std::string undated(std::string description) {
    const size_t start = description.find("    UpdateTime = ");
    if (start != std::string::npos) description.erase(start, description.find('\n', start) + 1 - start);
    return description;
}
