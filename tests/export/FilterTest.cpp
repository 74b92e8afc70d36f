/*
 * Checks stream encoders (pass-through, hex, ASCII85 and run length) by the exact bytes that reach
 * a buffer behind them. The encode helper links a fresh filter to a sink, feeds it the input in
 * chosen pieces, ends the stream and answers the buffer. The order matters: buffer and successor
 * are set first, and the result is complete only after endOfStream, because the sink keeps a
 * partial block back until then. Fixed examples pin each format, random input pins that splitting
 * changes nothing, and Ghostscript decodes whole chains back to the input.
 */
#include "export/QVASCII85EncodeFilter.h"
#include "export/QVASCIIHexEncodeFilter.h"
#include "export/QVNullEncodeFilter.h"
#include "export/QVRunLengthEncodeFilter.h"
#include "export/QVStreamOutputFilter.h"

#include "tests/export/ExportTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using FilterMaker = std::function<std::shared_ptr<QVNullEncodeFilter>()>;

// Feeds input to a fresh filter in the given piece sizes (the last piece takes the rest) and
// answers what reached the sink behind it.
Data encode(const FilterMaker& make, const Data& input, const std::vector<int>& pieces = {},
            bool trailer = true) {
    Data out;
    auto sink = QVStreamOutputFilter::init();
    sink->setStream(&out);
    auto filter = make();
    filter->setSuccessor(sink);
    filter->sendTrailer(trailer);
    size_t at = 0;
    for (int piece : pieces) {
        // Clamped to what is left, so the pieces may add up to more than the input; the surplus
        // becomes zero-length calls.
        size_t n = std::min(static_cast<size_t>(piece), input.size() - at);
        filter->processBytes(input.data() + at, static_cast<int>(n));
        at += n;
    }
    // Made even when nothing is left, so an empty input still reaches the filter as a zero-length
    // call.
    filter->processBytes(input.data() + at, static_cast<int>(input.size() - at));
    // Ends the encoder, not the sink: the encoder writes its leftover bytes and trailer and has to
    // pass the end on, or out would lack everything after the last full block of 1000.
    filter->endOfStream();
    return out;
}

Data bytes(std::initializer_list<int> values) {
    Data d;
    for (int v : values) d.push_back(static_cast<uint8_t>(v));
    return d;
}

Data repeated(int n, uint8_t value) { return Data(static_cast<size_t>(n), value); }

Data text(const std::string& s) { return Data(s.begin(), s.end()); }

Data concat(std::initializer_list<Data> parts) {
    Data d;
    for (const Data& p : parts) d.insert(d.end(), p.begin(), p.end());
    return d;
}

// Values wrap at 256; up to that length no two bytes are equal, so the run-length encoder finds
// only literals.
Data distinct(int n) {
    Data d;
    for (int i = 0; i < n; ++i) d.push_back(static_cast<uint8_t>(i));
    return d;
}

// One full hex line of the byte AB, without its line feed.
std::string abLine() {
    // 36 bytes make 72 hex digits, the length at which the hex encoder breaks a line.
    std::string line;
    for (int i = 0; i < 36; ++i) line += "AB";
    return line;
}

// Makers rather than filters, since an encoder holds bytes back between calls and each encode
// needs a new one. This one copies its input; it is not a null pointer.
const FilterMaker null = [] { return QVNullEncodeFilter::init(); };
const FilterMaker hex = [] { return QVASCIIHexEncodeFilter::init(); };
const FilterMaker ascii85 = [] { return QVASCII85EncodeFilter::init(); };
const FilterMaker runLength = [] { return QVRunLengthEncodeFilter::init(); };

struct Example {
    const char* name;
    FilterMaker make;
    Data input;
    Data expected;
};

}  // namespace

// ASCII85 turns four bytes into five digits and a rest of n bytes into n + 1; "z" replaces only a
// whole zero group, so five zeros give "z" and then "!!". A run-length record starts with count -
// 1 for literals or 257 - count for a run: three equal bytes give 0xFE, 128 give 0x81, and 0x80
// ends the data. Two equal bytes stay literals, as in 41 41 42. No record covers more than 128
// bytes, so 129 equal ones leave a single literal.
TEST(EncodeFilters, Examples) {
    const std::vector<Example> examples = {
        {"a85 empty", ascii85, {}, text("~>")},
        {"a85 one zero", ascii85, bytes({0}), text("!!~>")},
        {"a85 four zeros", ascii85, repeated(4, 0), text("z~>")},
        {"a85 five zeros", ascii85, repeated(5, 0), text("z!!~>")},
        {"a85 abc", ascii85, text("abc"), text("@:E^~>")},
        {"a85 abcd", ascii85, text("abcd"), text("@:E_W~>")},
        {"a85 ones", ascii85, repeated(4, 0xFF), text("s8W-!~>")},
        {"rl 41", runLength, bytes({0x41}), bytes({0x00, 0x41, 0x80})},
        {"rl 41 41 42", runLength, bytes({0x41, 0x41, 0x42}), bytes({0x02, 0x41, 0x41, 0x42, 0x80})},
        {"rl 41x3 42", runLength, bytes({0x41, 0x41, 0x41, 0x42}), bytes({0xFE, 0x41, 0x00, 0x42, 0x80})},
        {"rl run inside", runLength, bytes({0x41, 0x42, 0x42, 0x42, 0x43}),
         bytes({0x00, 0x41, 0xFE, 0x42, 0x00, 0x43, 0x80})},
        {"rl 128", runLength, repeated(128, 0x41), bytes({0x81, 0x41, 0x80})},
        {"rl 129", runLength, repeated(129, 0x41), bytes({0x81, 0x41, 0x00, 0x41, 0x80})},
        {"rl 131", runLength, repeated(131, 0x41), bytes({0x81, 0x41, 0xFE, 0x41, 0x80})},
        {"rl 131 distinct", runLength, distinct(131),
         concat({bytes({0x7F}), distinct(128), bytes({0x02, 128, 129, 130, 0x80})})},
        {"rl 128 literals then a run", runLength, concat({distinct(128), repeated(3, 0xFF)}),
         concat({bytes({0x7F}), distinct(128), bytes({0xFE, 0xFF, 0x80})})},
        {"rl 129 literals then a run", runLength, concat({distinct(129), repeated(3, 0xFF)}),
         concat({bytes({0x7F}), distinct(128), bytes({0x00, 128, 0xFE, 0xFF, 0x80})})},
        {"hex empty", hex, {}, text(">")},
        {"hex bytes", hex, bytes({0x00, 0x9F, 0xA0, 0xFF}), text("009FA0FF>")},
        {"hex 36 bytes", hex, repeated(36, 0xAB), text(abLine() + "\n>")},
        {"hex 37 bytes", hex, concat({repeated(36, 0xAB), bytes({0x01})}), text(abLine() + "\n01>")},
        {"null passes through", null, text("abc"), text("abc")},
        {"null empty", null, {}, {}},
    };
    for (const Example& e : examples) EXPECT_EQ(encode(e.make, e.input), e.expected) << e.name;
}

// The flag drops only the end marker. Leftover input is still encoded: "abc" keeps its four digits
// and a single 0x41 still goes out as a literal record.
TEST(EncodeFilters, WithoutTrailerAnEmptyStreamGivesNothing) {
    for (const FilterMaker& make : {null, hex, ascii85, runLength})
        EXPECT_TRUE(encode(make, {}, {}, false).empty());
    EXPECT_EQ(encode(ascii85, text("abc"), {}, false), text("@:E^"));
    EXPECT_EQ(encode(runLength, bytes({0x41}), {}, false), bytes({0x00, 0x41}));
    EXPECT_EQ(encode(hex, bytes({0x41}), {}, false), text("41"));
}

TEST(EncodeFilters, RunOf128IsSentWhenItsLastByteArrives) {
    Data out;
    auto sink = QVStreamOutputFilter::init();
    sink->setStream(&out);
    auto filter = QVRunLengthEncodeFilter::init();
    filter->setSuccessor(sink);
    Data run = repeated(128, 7);
    // 128 is the longest run a record can hold, so the encoder has nothing to wait for and must
    // send 257 - 128 = 0x81 at once.
    filter->processBytes(run.data(), 128);
    // Two bytes are far below the sink's block of 1000, so they reach out only through its end.
    // Ending the filter instead would add 0x80 and could hide a run sent late.
    sink->endOfStream();  // only the sink: the encoder still holds nothing back
    EXPECT_EQ(out, bytes({0x81, 7}));
}

TEST(EncodeFilters, ASCII85BreaksLinesOnlyAfterWholeGroups) {
    // A mix of "z" and five-digit groups: every line but the last holds 72 to 76 characters,
    // a group is never cut, and "~>" follows the last group with no line feed before it.
    std::mt19937 random(7);
    Data input;
    // About a third of the bytes are zero, so roughly one group in eighty is all zero and becomes
    // "z"; these one-character groups shift where lines end.
    for (int i = 0; i < 4000; ++i) input.push_back(random() % 3 == 0 ? 0 : static_cast<uint8_t>(random()));
    std::string out;
    for (uint8_t c : encode(ascii85, input)) out += static_cast<char>(c);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out.substr(out.size() - 2), "~>");
    EXPECT_NE(out[out.size() - 3], '\n');
    size_t start = 0;
    for (size_t nl = out.find('\n'); nl != std::string::npos; nl = out.find('\n', start)) {
        size_t length = nl - start;
        EXPECT_GE(length, 72u);
        // A line is broken once it has 72 characters or more, and 71 plus a five-digit group gives
        // the limit of 76.
        EXPECT_LE(length, 76u);
        start = nl + 1;
    }
    // The last line may be short, and may hold 76 characters plus the two of the trailer.
    EXPECT_LE(out.size() - start, 78u);
}

TEST(EncodeFilters, OutputDoesNotDependOnHowTheInputIsSplit) {
    std::mt19937 random(42);
    Data input;
    // Runs of every length around the record limits, literals, zero groups and noise.
    for (int length : {1, 2, 3, 4, 127, 128, 129, 130, 131, 256, 257, 300})
        for (int i = 0; i < length; ++i) input.push_back(static_cast<uint8_t>(length));
    for (int i = 0; i < 700; ++i) input.push_back(static_cast<uint8_t>(random()));
    // The 2168 bytes before this fill whole groups of four, so the nine zeros give two "z" groups
    // and one leftover byte.
    input.insert(input.end(), 9, 0);

    std::vector<std::vector<int>> splits = {{}, {0, 0, 1, 0}};
    std::vector<int> ones(input.size(), 1);
    splits.push_back(ones);
    for (int s = 0; s < 5; ++s) {
        std::vector<int> pieces;
        for (size_t total = 0; total < input.size();) {
            // Ranges from -30 to 269; negative values become zero-length calls. The sum may pass
            // the input's size, which encode clamps.
            int piece = static_cast<int>(random() % 300) - 30;  // zero-length calls now and then
            pieces.push_back(std::max(piece, 0));
            total += static_cast<size_t>(std::max(piece, 0));
        }
        splits.push_back(pieces);
    }
    for (const FilterMaker& make : {null, hex, ascii85, runLength}) {
        Data whole = encode(make, input);
        for (const auto& pieces : splits) EXPECT_EQ(encode(make, input, pieces), whole);
    }
}

TEST(StreamOutputFilter, HoldsExactlyTheBytesWrittenAfterTheEnd) {
    for (int total : {0, 1, 999, 1000, 1001, 3000, 4321}) {
        Data input(static_cast<size_t>(total));
        for (int i = 0; i < total; ++i) input[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7);
        for (int piece : {1, 333, 1000, 5000}) {
            Data out;
            auto sink = QVStreamOutputFilter::init();
            sink->setStream(&out);
            for (int at = 0; at < total; at += piece)
                sink->processBytes(input.data() + at, std::min(piece, total - at));
            // Integer division gives the full blocks already handed over: 4321 bytes give 4000,
            // and 999 give 0.
            EXPECT_EQ(out.size(), static_cast<size_t>(total / 1000 * 1000)) << "before the end";
            sink->endOfStream();
            EXPECT_EQ(out, input) << total << " in pieces of " << piece;
        }
    }
}

TEST(StreamOutputFilter, AppendsToWhatTheBufferHeld) {
    // The sink must add to the buffer, not clear it; the Ghostscript test relies on this to put
    // data behind a program.
    Data out = text("head");
    auto sink = QVStreamOutputFilter::init();
    sink->setStream(&out);
    EXPECT_EQ(sink->stream(), &out);
    sink->processBytes(reinterpret_cast<const uint8_t*>("er"), 2);
    sink->endOfStream();
    EXPECT_EQ(out, text("header"));
}

TEST(EncodeFilters, GhostscriptDecodesTheChains) {
    // PostScript's own decode filters are the judge of the three encoders.
    std::mt19937 random(3);
    Data input;
    for (int i = 0; i < 20000; ++i) {
        // Kind 0 is noise, kind 1 zeros, and kinds 2 and 3 a run of one value, up to 300 long and
        // so often beyond one record.
        int kind = random() % 4;
        int length = 1 + random() % 300;
        uint8_t value = static_cast<uint8_t>(random());
        for (int j = 0; j < length; ++j)
            input.push_back(kind == 0 ? static_cast<uint8_t>(random()) : kind == 1 ? 0 : value);
        if (input.size() > 60000) break;
    }
    struct Chain {
        const char* decode;
        std::vector<FilterMaker> filters;
    };
    // The encoders stand in the order the data passes them, the decode filters in the reverse
    // order: what was run-length encoded first is decoded last.
    const std::vector<Chain> chains = {
        {"/ASCIIHexDecode filter", {hex}},
        {"/ASCII85Decode filter", {ascii85}},
        {"/ASCII85Decode filter /RunLengthDecode filter", {runLength, ascii85}},
    };
    for (const Chain& chain : chains) {
        Data program = text(decodeProgram(chain.decode));
        // The buffer starts with the program, and the sink appends the encoded data right after
        // it, where currentfile goes on reading.
        Data out = program;
        auto sink = QVStreamOutputFilter::init();
        sink->setStream(&out);
        std::vector<std::shared_ptr<QVNullEncodeFilter>> filters;
        for (const FilterMaker& make : chain.filters) filters.push_back(make());
        for (size_t i = 0; i + 1 < filters.size(); ++i) filters[i]->setSuccessor(filters[i + 1]);
        filters.back()->setSuccessor(sink);
        filters.front()->processBytes(input.data(), static_cast<int>(input.size()));
        // Only the front filter is ended; each filter has to end its successor after its own last
        // bytes.
        filters.front()->endOfStream();
        EXPECT_EQ(ghostscriptDecode(out), input) << chain.decode;
    }
}
