/*
 * Checks that a date is written in the local time TZ names, offset last and fraction dropped.
 */
#include "platform/foundation/DateDescription.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

TEST(DateDescription, LocalTimeWithItsOffset) {
    using namespace std::chrono;
    // 2026-12-20 18:50:10 UTC, with a fraction that is not shown.
    system_clock::time_point date = system_clock::from_time_t(1797792610) + milliseconds(999);
    // In a TZ value the sign counts west of UTC, so IST-5:30 is 5:30 ahead and 18:50:10 becomes
    // 00:20:10 on the next day.
    const std::pair<const char*, const char*> zones[] = {
        {"UTC0", "2026-12-20 18:50:10 +0000"},
        {"IST-5:30", "2026-12-21 00:20:10 +0530"},
        {"EST5", "2026-12-20 13:50:10 -0500"},
    };
    for (const auto& [zone, expected] : zones) {
        ScopedEnvironment tz("TZ", zone);
        EXPECT_EQ(dateDescription(date), expected) << zone;
    }
    ScopedEnvironment tz("TZ", "UTC0");
    std::string now = currentDateDescription();
    // 19 characters of date and time plus 6 for " +0000" make 25.
    EXPECT_EQ(now.size(), 25u) << now;
    EXPECT_EQ(now.substr(19), " +0000") << now;
}
