/*
 * Tests the property-list text format in both directions. Parser cases compare text with values
 * built in code, or check the reason and position of an error; writer cases compare values with
 * exact text. Round trips send sampleValue() through the writer and back through parsed(), and an
 * external checker, where installed, judges the same output. The strings-file tests cover the flat
 * form of key and value pairs, and the last test covers access and editing without any text.
 */
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListParser.h"
#include "platform/foundation/PropertyListWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Dict = PropertyList::Dictionary;
using Arr = PropertyList::Array;

// Notes a test failure when the text does not parse, then returns the string "<failed>" so that
// the caller's comparison still has a value to work with.
PropertyList parsed(std::string_view text) {
    PropertyListError error;
    std::optional<PropertyList> value = parsePropertyList(text, &error);
    EXPECT_TRUE(value) << text << " -> " << error.description();
    return value.value_or(PropertyList("<failed>"));
}

struct ParseCase {
    const char* text;
    PropertyList expected;
};

// Mixes bare words with strings that need quotes or escapes, UTF-8, data, and empty and nested
// containers. The outermost value must stay a dictionary, because the truncation test relies on
// its closing brace.
PropertyList sampleValue() {
    return PropertyList(Dict{
        {"ActionTitle", "Noise Reduction"},
        {"Intensity", "1"},
        {"empty", ""},
        {"path", "/usr/share/clarivo:resources.d-1_$+"},
        {"//network/path", "//x"},
        {"escapes", "tab\tline\nquote\" back\\ bell\a nul-free \x01\x7f end"},
        {"utf8", "Grüße \xE2\x82\xAC \xF0\x9F\x93\xB7"},
        {"bytes", Data{0x00, 0x01, 0xab, 0xff, 0x10}},
        {"no bytes", Data{}},
        {"list", Arr{"one", "two words", Arr{}, PropertyList(Dict{})}},
        {"nested", PropertyList(Dict{{"Curve", PropertyList(Dict{{"Coordinate1", "0.000 0.000"}})}})},
        {"key with = and ;", "value; with = signs"},
    });
}

// Runs GNUstep's property-list checker on a text; -1 when the program is missing.
int plparseStatus(const std::string& text) {
    // Checked first, so that a missing program gives -1 and is not mistaken for a checker that
    // refused the text.
    if (access("/usr/bin/plparse", X_OK) != 0) return -1;
    // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/clarivo-plist-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) return -1;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
    close(fd);
    std::string command = std::string("/usr/bin/plparse ") + pattern + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    unlink(pattern);
    // system() returns a wait status, which has to be unpacked. A shell ended by a signal has no
    // exit code and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(PropertyListParser, ReadsEachForm) {
    // In the octal case \101 is A, \60 is 0, and \0061 is byte 6 followed by the digit 1. The
    // expected literal is split there because C++ would read \x061 as one escape. A repeated key
    // leaves one entry with the last value, so z ends as 3.
    const ParseCase cases[] = {
        {"word", "word"},
        {"  /* c */ 12.5e-3 // trailing\n", "12.5e-3"},
        {"\"a \\\"quoted\\\" \\\\ text\"", "a \"quoted\" \\ text"},
        {"\"\\n\\t\\r\\a\\b\\f\\v\"", "\n\t\r\a\b\f\v"},
        {"\"\\101\\60\\0061\"",
         "A0\x06"
         "1"},                      // octal takes at most three digits
        {"\"\\351\"", "\xC3\xA9"},  // octal is a character, kept as UTF-8
        {"\"\\U00e9\\u20AC\"", "\xC3\xA9\xE2\x82\xAC"},
        {"\"\\UD83D\\UDCF7\"", "\xF0\x9F\x93\xB7"},  // a surrogate pair is one character
        {"\"\\q\"", "q"},                            // unknown escapes stand for themselves
        {"\"line\nbreak\"", "line\nbreak"},
        {"<>", Data{}},
        {"< 0aFf\n10 >", Data{0x0a, 0xff, 0x10}},
        {"()", Arr{}},
        {"(a, \"b c\", (d),)", Arr{"a", "b c", Arr{"d"}}},
        {"{}", PropertyList(Dict{})},
        {"{ a = 1; /* x */ b = (2); c = { d = <01>; }; }",
         PropertyList(Dict{{"a", "1"}, {"b", Arr{"2"}}, {"c", PropertyList(Dict{{"d", Data{1}}})}})},
        {"{ z = 1; a = 2; z = 3; }", PropertyList(Dict{{"z", "3"}, {"a", "2"}})},
        {"\xEF\xBB\xBF{ \"k\" = v; }", PropertyList(Dict{{"k", "v"}})},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(parsed(c.text), c.expected) << c.text;
}

TEST(PropertyListParser, KeepsTheOrderOfKeys) {
    PropertyList value = parsed("{ Zeta = 1; alpha = 2; Mid = 3; }");
    // Entries are reached by position, so the order of the text itself is tested. Sorting by bytes
    // would give Mid, Zeta, alpha instead.
    const Dict& entries = *value.dictionary();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "Zeta");
    EXPECT_EQ(entries[1].first, "alpha");
    EXPECT_EQ(entries[2].first, "Mid");
}

TEST(PropertyListParser, ReportsBadTextWithItsPosition) {
    struct BadCase {
        // A std::string, because one case is a single NUL byte, which would end a C string before
        // it began.
        std::string text;
        const char* reason;
        int line, column;
    };
    const BadCase cases[] = {
        {"", "no property list", 1, 1},
        {"  // only a comment", "no property list", 1, 20},
        {"{\n  a = \"open;\n}", "unterminated quoted string", 2, 7},
        {"\"ends in a backslash\\", "unterminated quoted string", 1, 1},
        {"( a, b", "unterminated array", 1, 7},
        {"( a b )", "expected ',' or ')'", 1, 5},
        {"{ a = b }", "expected ';'", 1, 9},
        {"{ a b; }", "expected '='", 1, 5},
        {"{ a = ; }", "expected a value", 1, 7},
        {"{ (a) = b; }", "expected a key", 1, 3},
        {"{ a = b;", "unterminated dictionary", 1, 9},
        {"/* never closed", "unterminated comment", 1, 1},
        {"<0a1>", "odd number", 1, 5},
        {"<0g>", "unexpected character in data", 1, 3},
        {"<0a", "unterminated data", 1, 1},
        {"\"\\U12\"", "four hexadecimal digits", 1, 6},
        {"\"\\UDC00\"", "unpaired surrogate", 1, 2},
        {"\"\\UD800x\"", "unpaired surrogate", 1, 2},
        {"a b", "unexpected text after", 1, 3},
        {"{} }", "unexpected text after", 1, 4},
        {std::string("\0", 1), "unexpected character", 1, 1},
        {"\xff\xfe{", "unexpected character", 1, 1},
    };
    for (const BadCase& c : cases) {
        PropertyListError error;
        EXPECT_FALSE(parsePropertyList(c.text, &error)) << c.text;
        // The expected reason is a fragment, so the rest of the message may change freely.
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.text << " -> " << error.reason;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
    }
}

TEST(PropertyListParser, LimitsNestingInsteadOfRecursingWithoutBound) {
    // Wraps x in depth pairs of open and close; depth 2 with "{a=" and ";}" gives {a={a=x;};}.
    auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += "x";
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // The limit is inclusive: exactly the maximum depth parses and one level more fails.
    EXPECT_TRUE(parsePropertyList(nested(kPropertyListMaxDepth, "(", ")")));
    PropertyListError error;
    EXPECT_FALSE(parsePropertyList(nested(kPropertyListMaxDepth + 1, "(", ")"), &error));
    EXPECT_NE(error.reason.find("nesting"), std::string::npos);
    for (const auto& [open, close] :
         {std::pair{"(", ")"}, std::pair{"{a=", ";}"}, std::pair{"(x,{k=(", ");})"}}) {
        // Without a limit, recursion this deep could exhaust the stack. The third pair opens an
        // array, a dictionary and another array each time, so mixed nesting must count towards the
        // same limit.
        EXPECT_FALSE(parsePropertyList(nested(100000, open, close), &error)) << open;
        EXPECT_NE(error.reason.find("nesting"), std::string::npos) << open;
        // Unclosed, too.
        EXPECT_FALSE(parsePropertyList(std::string(200000, open[0])));
    }
}

TEST(PropertyListParser, SurvivesRandomBytesAndEveryTruncation) {
    // The fixed seed makes the junk the same on each run.
    std::mt19937 random(20261220);
    const std::string alphabet = "{}()<>=;,\"\\/*/ \n\tab09U\xff";
    for (int round = 0; round < 3000; ++round) {
        size_t length = random() % 200;
        std::string junk(length, '\0');
        // Odd rounds draw from all byte values. Even rounds draw from the format's own characters,
        // which get further into the parser.
        for (char& c : junk)
            c = round % 2 ? static_cast<char>(random() & 0xff) : alphabet[random() % alphabet.size()];
        PropertyListError error;
        // Junk may happen to be valid, for instance one bare word, so success is accepted and just
        // the error offset is checked.
        if (!parsePropertyList(junk, &error)) {
            EXPECT_LE(error.offset, junk.size());
        }
        // The result is ignored on purpose; the call has to return without crashing.
        parseStringsFile(junk, &error);
    }
    // Every proper prefix of a dictionary is incomplete.
    std::string whole = writePropertyList(sampleValue());
    // The text ends in "}" and a newline, and cutting only the newline would leave a complete
    // dictionary. The bound stops short of that cut.
    for (size_t cut = 0; cut + 2 < whole.size(); ++cut)
        EXPECT_FALSE(parsePropertyList(std::string_view(whole).substr(0, cut))) << cut;
}

TEST(PropertyListWriter, WritesAReadableIndentedForm) {
    PropertyList value(Dict{
        {"ActionTitle", "Sharp"},
        {"Empty", ""},
        {"List", Arr{"a", "b c", Arr{}}},
        {"Curve", PropertyList(Dict{{"Dimension", "2"}})},
        {"Bytes", Data{1, 2, 3, 4, 0xfe}},
        {"Time", "2026-12-20 18:50:10 +0000"},
    });
    // Strings with spaces and empty strings are quoted, an empty array stays on one line, and data
    // is grouped by four bytes, so five bytes give <01020304 fe>.
    EXPECT_EQ(writePropertyList(value),
              "{\n"
              "    ActionTitle = Sharp;\n"
              "    Empty = \"\";\n"
              "    List = (\n"
              "        a,\n"
              "        \"b c\",\n"
              "        ()\n"
              "    );\n"
              "    Curve = {\n"
              "        Dimension = 2;\n"
              "    };\n"
              "    Bytes = <01020304 fe>;\n"
              "    Time = \"2026-12-20 18:50:10 +0000\";\n"
              "}\n");
}

TEST(PropertyListWriter, QuotesWhatIsNotABareWord) {
    // Double slashes force quotes at the start of a word but not inside it, as /usr//lib shows.
    // Control characters without a short escape get three octal digits, the most the parser takes,
    // so a digit that follows cannot be drawn into the escape.
    const std::pair<const char*, const char*> cases[] = {
        {"Copy", "Copy"},
        {"-0.069922", "-0.069922"},
        {"a/b:c.d_e$f+g", "a/b:c.d_e$f+g"},
        {"/usr//lib", "/usr//lib"},
        {"//server/share", "\"//server/share\""},  // bare, it would read as a comment
        {"", "\"\""},
        {"two words", "\"two words\""},
        {"semi;colon", "\"semi;colon\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {"\t\n\r\x01\x7f", "\"\\t\\n\\r\\001\\177\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
    };
    for (const auto& [text, written] : cases) EXPECT_EQ(quotedPropertyListString(text), written) << text;
}

TEST(PropertyListWriter, RoundTripsThroughTheParser) {
    PropertyList value = sampleValue();
    std::string text = writePropertyList(value);
    EXPECT_EQ(parsed(text), value) << text;
    // Every byte value in a string survives.
    std::string all;
    // Starts at 1, so NUL is left out. The bytes from 0x80 up do not form valid UTF-8 here and
    // must still come back unchanged.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(parsed(writePropertyList(PropertyList(all))), PropertyList(all));
}

TEST(PropertyListWriter, GNUstepReadsWhatWeWrite) {
    std::string text = writePropertyList(sampleValue());
    int status = plparseStatus(text);
    // A negative status means the checker gave no verdict, so the test is skipped rather than
    // failed.
    if (status < 0) GTEST_SKIP() << "plparse (gnustep-base-runtime) is not installed";
    EXPECT_EQ(status, 0) << text;
    // Broken text must be refused, or a checker that accepts everything would make the line above
    // worthless.
    EXPECT_NE(plparseStatus("{ a = \"open; }"), 0);  // the judge does judge
}

TEST(StringsFile, ReadsPairsAndComments) {
    const char* text =
        "/* Main string table */\n"
        "\"OpenFile\" = \"Open File\\u2026\";\n"
        "// the close prompt\n"
        "\"CLOSE2\" = \"Save changes to %@?\";\n"
        "Done = Fertig; \"Bare\";\n"
        "\"OpenFile\" = \"Open\";\n";
    PropertyListError error;
    auto table = parseStringsFile(text, &error);
    ASSERT_TRUE(table) << error.description();
    // Five entries give four keys: the later OpenFile replaces the first, and "Bare", which has no
    // value, stands for itself.
    std::map<std::string, std::string> expected{
        {"OpenFile", "Open"}, {"CLOSE2", "Save changes to %@?"}, {"Done", "Fertig"}, {"Bare", "Bare"}};
    EXPECT_EQ(*table, expected);
    // Text with nothing but blanks and comments is a valid, empty table, unlike an empty property
    // list, which is an error.
    EXPECT_TRUE(parseStringsFile(" \n/* nothing */ ")->empty());
}

TEST(StringsFile, ReportsBadPairs) {
    // Values must be strings, so an array is refused. The pairs stand without braces, so an
    // opening brace is reported as a missing key.
    const std::pair<const char*, const char*> cases[] = {
        {"\"a\" = \"b\"", "expected ';'"},    {"\"a\" \"b\";", "expected '=' or ';'"},
        {"\"a\" = (b);", "expected a value"}, {"\"a\" = \"b;\n", "unterminated quoted string"},
        {"{ a = b; }", "expected a key"},
    };
    for (const auto& [text, reason] : cases) {
        PropertyListError error;
        EXPECT_FALSE(parseStringsFile(text, &error)) << text;
        EXPECT_NE(error.reason.find(reason), std::string::npos) << text << " -> " << error.reason;
    }
}

TEST(PropertyList, TypedAccessAndEditing) {
    PropertyList value = PropertyList::dictionaryOf({{"b", "1"}, {"a", PropertyList::arrayOf({"x", "y"})}});
    EXPECT_EQ(value.objectForKey("b")->stringValue(), "1");
    EXPECT_EQ(value.objectForKey("a")->count(), 2u);
    // On a value of another kind, string() gives null and stringValue() gives its argument
    // instead.
    EXPECT_EQ(value.objectForKey("a")->string(), nullptr);
    EXPECT_EQ(value.objectForKey("a")->stringValue("none"), "none");
    EXPECT_EQ(value.objectForKey("missing"), nullptr);
    // Asking a plain string for a key gives null, the same answer as for a key that is missing.
    EXPECT_EQ(PropertyList("text").objectForKey("b"), nullptr);
    value.setObject("2", "b");  // replaced in place
    value.setObject(Data{7}, "c");
    EXPECT_TRUE(value.removeObjectForKey("a"));
    // The result tells whether there was an entry to remove, so the second call gives false.
    EXPECT_FALSE(value.removeObjectForKey("a"));
    EXPECT_EQ(value, PropertyList(Dict{{"b", "2"}, {"c", Data{7}}}));
}
