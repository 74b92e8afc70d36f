/*
 * Formats a point in time as local text in whole seconds.
 */
#include "platform/foundation/DateDescription.h"

#include <ctime>

std::string dateDescription(std::chrono::system_clock::time_point date) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    // localtime_r need not read the time zone setting by itself, so it is loaded here.
    tzset();
    localtime_r(&seconds, &local);
    char text[64];
    size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return std::string(text, length);
}

std::string currentDateDescription() { return dateDescription(std::chrono::system_clock::now()); }
