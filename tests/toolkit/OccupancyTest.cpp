/*
 * Checks the numbering behind window frame names: a freed number is handed out again, the smallest
 * first, before a new one is made. The first test works on a single Occupancy value. The second
 * uses the static calls, which keep one Occupancy per root name that lives on between calls.
 */
#include "toolkit/Occupancy.h"

#include <gtest/gtest.h>

#include <set>

TEST(Occupancy, TheSmallestFreeNumberIsReusedFirstThenTheNextNewOne) {
    Occupancy o = Occupancy::occupancyWithRootNamed("Doc");
    EXPECT_EQ(o.takeNextFree(), 0);
    EXPECT_EQ(o.takeNextFree(), 1);
    EXPECT_EQ(o.takeNextFree(), 2);
    EXPECT_EQ(o.takeNextFree(), 3);
    o.freeNumber(3);
    o.freeNumber(1);
    o.freeNumber(7);  // never taken: nothing
    o.freeNumber(1);  // already free: nothing
    // The free list keeps the order of freeing, yet the smaller 1 is taken before 3.
    EXPECT_EQ(o.free(), (std::vector<int>{3, 1}));
    EXPECT_EQ(o.takeNextFree(), 1);
    EXPECT_EQ(o.takeNextFree(), 3);
    EXPECT_EQ(o.takeNextFree(), 4);
    EXPECT_EQ(o.taken(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Equality looks at the root name alone: this one has five numbers taken and the other none.
    EXPECT_TRUE(o == Occupancy::occupancyWithRootNamed("Doc"));
    EXPECT_FALSE(o == Occupancy::occupancyWithRootNamed("Doc2"));
}

TEST(Occupancy, FrameNamesCountPerRootAndNeverHandOutANumberTwice) {
    EXPECT_EQ(Occupancy::takeFrameName("Win"), "Win.0");
    EXPECT_EQ(Occupancy::takeFrameName("Win"), "Win.1");
    EXPECT_EQ(Occupancy::takeFrameName("Win"), "Win.2");
    EXPECT_EQ(Occupancy::takeFrameName("Pic"), "Pic.0");  // roots count apart
    Occupancy::freeFrameName("Win.1");
    // These have no stop, no number after it, a number not in use, an unknown root or a number too
    // large for an int.
    for (const char* other : {"Win", "Prefs", "Win.x", "Win.", "Pic.1", "Other.0", "Win.99999999999"})
        Occupancy::freeFrameName(other);  // none is a window of Win now in use
    EXPECT_EQ(Occupancy::takeFrameName("Win"), "Win.1");
    EXPECT_EQ(Occupancy::takeFrameName("Win"), "Win.3");
    EXPECT_EQ(Occupancy::takeFrameName("Pic"), "Pic.1");
    EXPECT_EQ(Occupancy::takeFrameName("My.Root"), "My.Root.0");  // split at the last stop
    Occupancy::freeFrameName("My.Root.0");
    EXPECT_EQ(Occupancy::takeFrameName("My.Root"), "My.Root.0");

    // Random opening and closing keeps taken and free together 0 … N − 1 without repetition.
    std::vector<std::string> open;
    // The fixed seed makes every run take the same steps, and unsigned arithmetic wraps without
    // harm.
    unsigned seed = 7;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245 + 12345;
        if (open.empty() || seed % 3) {
            open.push_back(Occupancy::takeFrameName("Many"));
        } else {
            // The low bits of such a generator repeat after few steps, so the choice uses higher
            // ones.
            const size_t k = (seed >> 8) % open.size();
            Occupancy::freeFrameName(open[k]);
            open.erase(open.begin() + static_cast<long>(k));
        }
        const Occupancy& o = Occupancy::named("Many");
        std::set<int> all(o.taken().begin(), o.taken().end());
        all.insert(o.free().begin(), o.free().end());
        // The set drops repeats, so the sizes agree only if no number occurs twice, within a list
        // or across both.
        ASSERT_EQ(all.size(), o.taken().size() + o.free().size());
        ASSERT_EQ(o.taken().size(), open.size());
        // Distinct numbers from 0 to size - 1 leave no gap: taken 0 and 2 with free 1 give size 3
        // and largest 2.
        ASSERT_TRUE(all.empty() || (*all.begin() == 0 && *all.rbegin() == static_cast<int>(all.size()) - 1));
    }
}
