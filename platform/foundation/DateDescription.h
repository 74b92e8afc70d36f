#pragma once

#include <chrono>
#include <string>

// The platform's description of a date: local time with the offset of the local time zone,
// "2026-12-20 18:50:10 +0000".
std::string dateDescription(std::chrono::system_clock::time_point date);
// The description of the present moment.
std::string currentDateDescription();
