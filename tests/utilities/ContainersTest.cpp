/*
 * Checks three small container helpers: cutting a range out of a byte buffer, using integers as
 * dictionary keys, and a list of key and object pairs in which keys may repeat. In the last two an
 * integer key is just its decimal text, so entries written one way can be read the other way.
 * Lookups answer a null pointer for an absent key.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "utilities/DataExtensions.h"
#include "utilities/DictionaryIntKeys.h"
#include "utilities/QVDoubleArray.h"

namespace {

TEST(RemoveBytesInRange, MovesTheTailDownOverTheRange) {
    const struct {
        size_t location, length;
        bool removed;
        Data left;
    } cases[] = {
        {2, 3, true, {0, 1, 5, 6}},
        {0, 7, true, {}},
        {5, 2, true, {0, 1, 2, 3, 4}},
        {0, 1, true, {1, 2, 3, 4, 5, 6}},
        {7, 0, true, {0, 1, 2, 3, 4, 5, 6}},
        {6, 2, false, {0, 1, 2, 3, 4, 5, 6}},  // past the end: nothing removed
        {8, 0, false, {0, 1, 2, 3, 4, 5, 6}},
        {1, SIZE_MAX, false, {0, 1, 2, 3, 4, 5, 6}},  // location + length overflows
    };
    // The buffer has 7 bytes, so location 7 with length 0 is the last range allowed and 8 with 0
    // is not. In the overflow case 1 + SIZE_MAX wraps to 0, which a plain comparison of the sum
    // with the size would let through.
    for (const auto& c : cases) {
        Data data{0, 1, 2, 3, 4, 5, 6};
        EXPECT_EQ(removeBytesInRange(data, c.location, c.length), c.removed) << c.location;
        EXPECT_EQ(data, c.left) << c.location << "," << c.length;
    }
}

TEST(DictionaryIntKeys, IntegerKeysAreTheirDecimalText) {
    PropertyList dictionary = PropertyList::dictionaryOf({{"7", "seven"}});
    // The pointer is checked by ASSERT first, since the next line reads through it.
    ASSERT_NE(objectForIntKey(dictionary, 7), nullptr);
    EXPECT_EQ(*objectForIntKey(dictionary, 7), PropertyList("seven"));
    EXPECT_EQ(objectForIntKey(dictionary, 8), nullptr);

    setObjectForIntKey(dictionary, "minus three", -3);
    ASSERT_NE(dictionary.objectForKey("-3"), nullptr);
    EXPECT_EQ(*dictionary.objectForKey("-3"), PropertyList("minus three"));

    setObjectForIntKey(dictionary, "sieben", 7);  // replaces
    // The dictionary holds "7" and "-3"; the second object for 7 took the place of the first.
    EXPECT_EQ(dictionary.count(), 2u);
    EXPECT_EQ(*objectForIntKey(dictionary, 7), PropertyList("sieben"));

    EXPECT_TRUE(removeObjectForIntKey(dictionary, 7));
    // The result tells whether there was something to remove.
    EXPECT_FALSE(removeObjectForIntKey(dictionary, 7));
    EXPECT_EQ(objectForIntKey(dictionary, 7), nullptr);
    EXPECT_EQ(dictionary.count(), 1u);
}

TEST(DoubleArray, RepeatedKeysKeepInsertionOrder) {
    QVDoubleArray list;
    list.setObject("a", "k");
    list.setObject("x", "other");
    list.setObject("b", "k");
    EXPECT_EQ(list.count(), 3u);
    // The first pair with the key wins, although a later one was added.
    EXPECT_EQ(*list.objectForKey("k"), PropertyList("a"));

    // One call removes one pair, the oldest with that key, and so uncovers the next.
    list.removeObjectForKey("k");
    EXPECT_EQ(*list.objectForKey("k"), PropertyList("b"));
    // Keys and objects come in the same order, so the same index in both lists belongs to one
    // pair.
    EXPECT_EQ(list.allKeys(), (std::vector<PropertyList>{"other", "k"}));
    EXPECT_EQ(list.allObjects(), (std::vector<PropertyList>{"x", "b"}));

    list.removeObjectForKey("absent");
    EXPECT_EQ(list.count(), 2u);
    list.removeObjectForKey("k");
    EXPECT_EQ(list.objectForKey("k"), nullptr);

    // This clears the list, unlike empty() of a standard container, which only asks. One pair,
    // under "other", was still in it.
    list.empty();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_TRUE(list.allObjects().empty());
}

TEST(DoubleArray, IntegerKeysMatchTheirText) {
    QVDoubleArray list;
    list.setObjectForIntKey("twelve", 12);
    list.setObject("also twelve", "12");
    EXPECT_EQ(*list.objectForKey("12"), PropertyList("twelve"));
    // Removes the first of the two pairs under "12", whichever way its key was given.
    list.removeObjectForIntKey(12);
    EXPECT_EQ(*list.objectForIntKey(12), PropertyList("also twelve"));
    EXPECT_EQ(list.objectForIntKey(13), nullptr);
}

}  // namespace
