// Damaged property lists, strings files and archives, mutated with a fixed seed: each reads
// back as a value or fails with an error that points into the text, and never crashes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Archiver.h"
#include "platform/foundation/PropertyListParser.h"
#include "platform/foundation/PropertyListWriter.h"
#include "platform/foundation/Unarchiver.h"
#include "support/Mutator.h"

namespace {

// The characters the property-list grammar reacts to, so that mutants stay near the grammar.
const std::string grammar = "{}()<>;=,\"\\/*aZ09_$+:.-U \n\t\x7f\xc3\xa9";

// Mutants made from each seed, so the four property-list seeds below give 40000 parses.
constexpr int rounds = 10000;

::testing::AssertionResult errorPointsIntoText(const PropertyListError& error, const std::string& text) {
    // An offset equal to the text's size is allowed, because text that ends too early is at fault
    // just past its last byte. Lines and columns count from 1.
    if (error.offset > text.size() || error.line < 1 || error.column < 1 || error.reason.empty())
        return ::testing::AssertionFailure() << "error " << error.description() << " at " << error.offset;
    return ::testing::AssertionSuccess();
}

TEST(HostileText, MutatedPropertyListsReadBackOrPointAtTheirFault) {
    const std::vector<std::string> seeds = {
        "{\n    Name = \"Curve \\\"one\\\"\\n\\t\\101\\U00e9\\Ud83d\\ude00\";\n"
        "    List = (a, \"b c\", <0fab 12>, (), {});\n    /* comment */ Key.2 = $x+y:z; // end\n}\n",
        "(1, 2.5, -3e4, (nested, (deeper, (deepest))), {k = v;},)",
        "<00112233 44556677 8899aabb ccddeeff>",
        "\xEF\xBB\xBF\"just a string with \\\\ and \\U0041\"",
    };
    // A fixed seed gives the same mutants on each run, so the round number in a failure message is
    // enough to find the mutant again.
    Mutator mutator(1999);
    for (const std::string& seed : seeds) {
        // The untouched seed must parse, or the mutants would start from text that is already
        // broken and show little.
        ASSERT_TRUE(parsePropertyList(seed)) << seed;
        for (int round = 0; round < rounds; ++round) {
            // Rounds 0, 3, 6 and so on pass no grammar characters; the other two of every three
            // do.
            const std::string mutant = mutator.mutate(seed, round % 3 ? grammar : "");
            PropertyListError error;
            const auto value = parsePropertyList(mutant, &error);
            if (!value) {
                ASSERT_TRUE(errorPointsIntoText(error, mutant)) << "round " << round << ": " << mutant;
                continue;
            }
            // Whatever was read writes out as a text that reads back as the same value.
            const auto again = parsePropertyList(writePropertyList(*value));
            // The first operand guards the second: when the written text does not parse, there is
            // no value to compare.
            ASSERT_TRUE(again && *again == *value) << "round " << round << ": " << mutant;
        }
    }
}

TEST(HostileText, MutatedStringsFilesReadOrPointAtTheirFault) {
    const std::string seed =
        "/* Main */\n\"Open\" = \"\\U00d6ffnen\";\n\"Save\" = \"Sichern\\n\";\nQuit;\n"
        "\"Unknown localized string %@ requested\" = \"%@?\"; // last\n";
    ASSERT_TRUE(parseStringsFile(seed));
    Mutator mutator(2000);
    for (int round = 0; round < rounds; ++round) {
        const std::string mutant = mutator.mutate(seed, round % 3 ? grammar : "");
        PropertyListError error;
        // A mutant that still reads is accepted whatever its table holds; only failures are
        // checked further.
        if (parseStringsFile(mutant, &error)) continue;
        ASSERT_TRUE(errorPointsIntoText(error, mutant)) << "round " << round << ": " << mutant;
    }
}

TEST(HostileText, MutatedArchivesReadOrFailWithoutReadingPastTheirEnd) {
    // One value of each kind is encoded here, and the reads below must follow the same order and
    // types.
    Archiver archiver;
    archiver.encodeUnsignedInt(7);
    archiver.encodeInt(-3);
    archiver.encodeFloat(0.5f);
    archiver.encodeDouble(-2.25);
    archiver.encodeString("sample");
    archiver.encodeArray(std::vector<int32_t>{1, 2, 3});
    archiver.encodeArray(std::vector<float>{4.5f});
    archiver.encodeArray(std::vector<double>{6.5, 7.5});
    archiver.encodeArray(std::vector<std::string>{"a", "", "bcd"});
    const Data seed = archiver.archivedData();
    Mutator mutator(2001);
    for (int round = 0; round < rounds; ++round) {
        // A mutant refused at the start gives no reader, which is a valid outcome.
        auto reader = Unarchiver::initForReadingWithData(mutator.mutate(seed));
        if (!reader) continue;
        uint32_t u;
        int32_t i;
        float f;
        double d;
        std::string s;
        std::vector<int32_t> ints;
        std::vector<float> floats;
        std::vector<double> doubles;
        std::vector<std::string> strings;
        // A braced list is evaluated from left to right, so the reads run in the order of
        // encoding. The four scalars are not looked at afterwards, just the results and the
        // container sizes.
        const bool read[] = {reader->decodeUnsignedInt(&u), reader->decodeInt(&i),
                             reader->decodeFloat(&f),       reader->decodeDouble(&d),
                             reader->decodeString(&s),      reader->decodeArray(&ints),
                             reader->decodeArray(&floats),  reader->decodeArray(&doubles),
                             reader->decodeArray(&strings)};
        // Once a read has failed, every later one fails too, and the error says so.
        bool failed = false;
        for (bool ok : read) {
            ASSERT_FALSE(failed && ok) << "round " << round;
            failed = failed || !ok;
        }
        ASSERT_EQ(failed, reader->failed()) << "round " << round;
        // A damaged length must not yield far more data than the archive held. Elements count 4 or
        // 8 bytes each, 64 bytes are slack, and the string array is left out of the sum.
        ASSERT_LE(s.size() + ints.size() * 4 + floats.size() * 4 + doubles.size() * 8, seed.size() + 64)
            << "round " << round;
    }
}

}  // namespace
