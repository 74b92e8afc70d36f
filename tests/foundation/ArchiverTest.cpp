/*
 * Writes values with Archiver and reads them back with Unarchiver in the same order, since each
 * value carries a type tag that the decode call has to match. An archive starts with the four
 * bytes CVA1, and each value follows as its tag and contents. A decode call returns false on
 * failure and the reader keeps its first error, so calls can be chained and the error text read
 * once at the end. Besides exact round trips, the tests feed the reader archives that are cut
 * short, read as the wrong type or given impossible lengths.
 */
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The layout a spline archives: dimension, sample count, then every coordinate.
Data splineArchive() {
    Archiver archiver;
    archiver.encodeUnsignedInt(2);
    archiver.encodeUnsignedInt(3);
    // Two dimensions times three samples make six coordinates. 1e300 is beyond the range of a
    // float, so it survives only if doubles are stored in full.
    archiver.encodeArray(std::vector<double>{0.0, 0.1, 0.5, -0.25, 1.0, 1e300});
    return archiver.archivedData();
}

}  // namespace

TEST(Archive, RoundTripsEveryTypeExactly) {
    Archiver archiver;
    archiver.encodeUnsignedInt(4294967295u);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so it
    // cannot simply be negated.
    archiver.encodeInt(-2147483647 - 1);
    archiver.encodeFloat(0.1f);
    // The subnormal nearest to zero would become zero on a trip through float.
    archiver.encodeDouble(-std::numeric_limits<double>::denorm_min());
    archiver.encodeString("");
    // The length 11 is given because the zero byte would otherwise end the string after three
    // characters; the last two bytes are one UTF-8 character.
    archiver.encodeString(std::string("nul\0byte \xC3\xA9", 11));
    archiver.encodeArray(std::vector<int32_t>{-1, 0, 7});
    archiver.encodeArray(std::vector<float>{});
    archiver.encodeArray(std::vector<double>{std::nan(""), 1.0 / 3.0});
    archiver.encodeArray(std::vector<std::string>{"140737488355328", "", "-12"});

    auto reader = Unarchiver::initForReadingWithData(archiver.archivedData());
    ASSERT_TRUE(reader);
    uint32_t u;
    int32_t i;
    float f;
    double d;
    std::string s1, s2;
    std::vector<int32_t> ints;
    // Starts with one element, so decoding the empty array has to clear the vector; an empty one
    // would pass even if nothing were stored.
    std::vector<float> floats{9};
    std::vector<double> doubles;
    std::vector<std::string> texts;
    ASSERT_TRUE(reader->decodeUnsignedInt(&u) && reader->decodeInt(&i) && reader->decodeFloat(&f) &&
                reader->decodeDouble(&d) && reader->decodeString(&s1) && reader->decodeString(&s2) &&
                reader->decodeArray(&ints) && reader->decodeArray(&floats) && reader->decodeArray(&doubles) &&
                reader->decodeArray(&texts))
        << reader->error();
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(i, -2147483647 - 1);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(d, -std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(s1, "");
    EXPECT_EQ(s2, std::string("nul\0byte \xC3\xA9", 11));
    EXPECT_EQ(ints, (std::vector<int32_t>{-1, 0, 7}));
    EXPECT_TRUE(floats.empty());
    // NaN is unequal to itself, so the vector cannot be compared whole like the others and its
    // elements are checked one by one.
    ASSERT_EQ(doubles.size(), 2u);
    EXPECT_TRUE(std::isnan(doubles[0]));
    EXPECT_EQ(doubles[1], 1.0 / 3.0);
    EXPECT_EQ(texts, (std::vector<std::string>{"140737488355328", "", "-12"}));
    EXPECT_TRUE(reader->isAtEnd());
    EXPECT_FALSE(reader->failed());
}

TEST(Archive, EveryTruncationFailsWithoutReadingPastTheEnd) {
    Data whole = splineArchive();
    // Starts at 4 because the mark alone is enough to make a reader; the error then comes from the
    // first value that is incomplete. The last cut lacks just one byte.
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        // A copy of exactly the prefix, so AddressSanitizer sees any read beyond it.
        auto reader = Unarchiver::initForReadingWithData(Data(whole.begin(), whole.begin() + cut));
        ASSERT_TRUE(reader);
        uint32_t dimension = 0, count = 0;
        std::vector<double> coordinates{42};
        bool ok = reader->decodeUnsignedInt(&dimension) && reader->decodeUnsignedInt(&count) &&
                  reader->decodeArray(&coordinates);
        EXPECT_FALSE(ok) << cut;
        EXPECT_NE(reader->error().find("truncated"), std::string::npos) << cut << ": " << reader->error();
        EXPECT_EQ(coordinates, std::vector<double>{42}) << "a failed read leaves its output alone";
    }
}

TEST(Archive, MistypedReadsFailAndStayFailed) {
    auto reader = Unarchiver::initForReadingWithData(splineArchive());
    double wrong = 0;
    // Byte 4 is the first after the mark, where the tag of the dimension stands.
    EXPECT_FALSE(reader->decodeDouble(&wrong));
    EXPECT_EQ(reader->error(), "expected type 'd', found 'I' at byte 4");
    uint32_t right = 0;
    // This type does match the tag at byte 4, so only the remembered error can make the call fail.
    EXPECT_FALSE(reader->decodeUnsignedInt(&right)) << "the first error ends the reading";
    EXPECT_EQ(reader->error(), "expected type 'd', found 'I' at byte 4");

    std::vector<float> floats;
    reader = Unarchiver::initForReadingWithData(splineArchive());
    // Two reads step over the dimension and the count, which puts the reader at the array.
    reader->decodeUnsignedInt(&right);
    reader->decodeUnsignedInt(&right);
    EXPECT_FALSE(reader->decodeArray(&floats)) << "an array of doubles is no array of floats";
}

TEST(Archive, RejectsHostileCountsAndForeignData) {
    // An array header claiming four thousand million doubles, followed by eight bytes.
    Data hostile{'C', 'V', 'A', '1', '[', 'd', 0xff, 0xff, 0xff, 0xff, 1, 2, 3, 4, 5, 6, 7, 8};
    // The count 4294967295 times eight bytes is 34359738360 bytes, against eight that are there.
    // It has to be compared with the bytes left before the vector is resized, or the resize would
    // ask for about 32 GiB.
    auto reader = Unarchiver::initForReadingWithData(hostile);
    std::vector<double> values;
    EXPECT_FALSE(reader->decodeArray(&values));
    EXPECT_NE(reader->error().find("longer than the bytes left"), std::string::npos);

    // In either byte order the length is more than the one byte that follows: 2147483648 with the
    // low byte first, 128 with the high byte first.
    Data longString{'C', 'V', 'A', '1', '*', 0x00, 0x00, 0x00, 0x80, 'a'};
    reader = Unarchiver::initForReadingWithData(longString);
    std::string text;
    EXPECT_FALSE(reader->decodeString(&text));

    // Three bytes cannot hold the mark, and the second input has enough bytes but begins
    // differently; both give no reader at all.
    EXPECT_FALSE(Unarchiver::initForReadingWithData(Data{'C', 'V', 'A'}));
    EXPECT_FALSE(Unarchiver::initForReadingWithData(Data{'{', ' ', 'a', '=', 'b', ';', '}'}));
}
