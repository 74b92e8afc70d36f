/*
 * Exercises UserDefaults against real files in temporary folders. Values are set in memory,
 * written by synchronize and read back by a new instance on the same path, or compared with the
 * file's text. Further tests cover registered fallbacks, damaged files, failed saves and how the
 * path is picked from the environment. LogCapture and ScopedEnvironment objects are made before
 * the defaults they affect, since the constructor already reads the file and logs.
 */
#include "platform/foundation/UserDefaults.h"

#include "TemporaryFolder.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListParser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns a marker instead of failing, so a missing file shows up as a readable mismatch in the
// caller's comparison.
std::string contentsOf(const std::string& path) {
    Data data;
    if (!readFileContents(path, &data)) return "<unreadable>";
    return std::string(data.begin(), data.end());
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the test
// is marked failed but goes on.
void writeText(const std::string& path, const std::string& text) {
    ASSERT_TRUE(writeFileAtomically(path, text.data(), text.size()));
}

}  // namespace

TEST(UserDefaults, TypedValuesSurviveARestart) {
    TemporaryFolder folder;
    std::string path = folder.file("config/Clarivo/Defaults.plist");  // folders made on demand
    {
        // Lives only in this block, so the instance below can get its values from nowhere but the
        // file.
        UserDefaults defaults(path);
        defaults.setBool(false, "ShowDivider");
        defaults.setBool(true, "ShowsLabels");
        defaults.setInteger(-42, "Count");
        defaults.setFloat(static_cast<float>(0.1), "Real");
        defaults.setDouble(0.1, "Exact");
        defaults.setString("RGB 1.000 0.000 0.000 A 0.500", "Color");
        defaults.setString("", "Empty");
        defaults.setObject(PropertyList::arrayOf({"1", "2"}), "Settings");
        defaults.setString("12 34 567 890 0 0 1920 1080 ", "NSWindow Frame Doc.0");
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.boolForKey("ShowDivider"));
    // A bool is kept as the text YES or NO and can be read as a string too.
    EXPECT_EQ(defaults.stringForKey("ShowDivider"), "NO");
    EXPECT_TRUE(defaults.boolForKey("ShowsLabels"));
    EXPECT_EQ(defaults.integerForKey("Count"), -42);
    // A real stored as a float reads back as the float nearest 0.1, not as 0.1.
    EXPECT_EQ(defaults.floatForKey("Real"), 0.1f);
    // Widening 0.1f to double gives about 0.1000000015, which differs from the double 0.1 that
    // setDouble kept exactly.
    EXPECT_EQ(defaults.doubleForKey("Real"), static_cast<double>(0.1f));
    EXPECT_EQ(defaults.doubleForKey("Exact"), 0.1);
    EXPECT_EQ(defaults.stringForKey("Color"), "RGB 1.000 0.000 0.000 A 0.500");
    // An empty string is a stored value, unlike the missing key below, which yields no string at
    // all.
    EXPECT_EQ(defaults.stringForKey("Empty"), "");
    EXPECT_EQ(*defaults.objectForKey("Settings"), PropertyList::arrayOf({"1", "2"}));
    EXPECT_EQ(defaults.stringForKey("NSWindow Frame Doc.0"), "12 34 567 890 0 0 1920 1080 ");
    EXPECT_FALSE(defaults.stringForKey("Settings")) << "an array is no string";
    EXPECT_FALSE(defaults.stringForKey("Missing"));
    EXPECT_EQ(defaults.integerForKey("Missing"), 0);
    EXPECT_EQ(defaults.doubleForKey("Missing"), 0.0);
    EXPECT_FALSE(defaults.boolForKey("Missing"));
}

TEST(UserDefaults, ReadsTextsTheWayThePlatformDid) {
    TemporaryFolder folder;
    writeText(folder.file("d.plist"),
              "{ yes = yes; true = TRUE; two = 2; zero = 0; no = NO; word = maybe; int = \" 12abc\"; }");
    UserDefaults defaults(folder.file("d.plist"));
    // YES and TRUE count as true in either case, as does a number other than zero; a word such as
    // "maybe" is false.
    const std::pair<const char*, bool> flags[] = {{"yes", true},   {"true", true}, {"two", true},
                                                  {"zero", false}, {"no", false},  {"word", false}};
    for (const auto& [key, expected] : flags) EXPECT_EQ(defaults.boolForKey(key), expected) << key;
    // The quotes keep the leading blank in the value; it is skipped and reading stops at "a",
    // which leaves 12.
    EXPECT_EQ(defaults.integerForKey("int"), 12);
    EXPECT_EQ(defaults.integerForKey("word"), 0);
}

TEST(UserDefaults, RegisteredValuesAreFallbacksAndAreNotSaved) {
    TemporaryFolder folder;
    UserDefaults defaults(folder.file("d.plist"));
    defaults.registerDefaults({{"ShowDivider", "YES"}, {"ShowsLabels", "YES"}});
    // A stored value wins over the registered one for the same key.
    defaults.setBool(false, "ShowsLabels");
    EXPECT_TRUE(defaults.boolForKey("ShowDivider"));
    EXPECT_FALSE(defaults.boolForKey("ShowsLabels"));
    defaults.removeObjectForKey("ShowsLabels");
    EXPECT_TRUE(defaults.boolForKey("ShowsLabels")) << "removal uncovers the registered value";
    defaults.setInteger(1, "Stored");
    ASSERT_TRUE(defaults.synchronize());
    // The whole file is compared: neither the registered values nor the removed key may appear in
    // it.
    EXPECT_EQ(contentsOf(folder.file("d.plist")), "{\n    Stored = 1;\n}\n");
}

TEST(UserDefaults, ACorruptFileIsLoggedReadAsEmptyAndKeptAside) {
    TemporaryFolder folder;
    std::string path = folder.file("Defaults.plist");
    // The array is never closed, so parsing fails. ShowDivider comes before the damage, yet it is
    // not kept either: the file is read as a whole or not at all.
    const std::string corrupt = "{ ShowDivider = NO; Settings = (1, 2; ";
    writeText(path, corrupt);
    LogCapture log;
    UserDefaults defaults(path);
    EXPECT_TRUE(log.contains("corrupt user defaults " + path));
    EXPECT_TRUE(log.contains("line 1, column"));
    EXPECT_FALSE(defaults.objectForKey("ShowDivider"));
    EXPECT_EQ(contentsOf(path), corrupt) << "reading changes nothing on disk";

    defaults.setBool(true, "ShowsLabels");
    ASSERT_TRUE(defaults.synchronize());
    // The damaged file is put aside by the save, not by the read, so its text survives when the
    // new values take its place.
    EXPECT_EQ(contentsOf(path + ".corrupt"), corrupt);
    EXPECT_TRUE(UserDefaults(path).boolForKey("ShowsLabels"));

    // This is a well-formed property list, but its top level is an array, so it takes a different
    // log message and still reads as empty.
    writeText(path, "( not, a, dictionary )");
    UserDefaults notDictionary(path);
    EXPECT_TRUE(log.contains("not a dictionary"));
    EXPECT_FALSE(notDictionary.objectForKey("ShowsLabels"));
}

TEST(UserDefaults, AFailedSaveKeepsTheValuesAndTheOldFile) {
    TemporaryFolder folder;
    std::string blocker = folder.file("not-a-folder");
    // A plain file stands where the defaults need a folder, so neither the folder nor the file
    // below it can be created.
    writeText(blocker, "x");
    LogCapture log;
    UserDefaults defaults(blocker + "/Defaults.plist");
    defaults.setInteger(7, "Count");
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_TRUE(log.contains("Cannot write the user defaults"));
    // The value stays in memory after the failed save.
    EXPECT_EQ(defaults.integerForKey("Count"), 7);
    EXPECT_EQ(contentsOf(blocker), "x");
}

TEST(UserDefaults, PathComesFromTheEnvironment) {
    struct PathCase {
        const char* defaults;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The order is CLARIVO_DEFAULTS, then XDG_CONFIG_HOME, then .config below HOME. An empty
    // CLARIVO_DEFAULTS counts as unset, and a relative XDG_CONFIG_HOME is passed over.
    const PathCase cases[] = {
        {"/tmp/given.plist", "/xdg", "/home/u", "/tmp/given.plist"},
        {nullptr, "/xdg", "/home/u", "/xdg/Clarivo/Defaults.plist"},
        {"", "/xdg", "/home/u", "/xdg/Clarivo/Defaults.plist"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/Clarivo/Defaults.plist"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.config/Clarivo/Defaults.plist"},
    };
    for (const PathCase& c : cases) {
        // The three variables are restored at the end of each round, so no case sees the values of
        // the one before.
        ScopedEnvironment defaults("CLARIVO_DEFAULTS", c.defaults);
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(UserDefaults::defaultsPath(), c.expected);
    }
}

TEST(UserDefaults, StandardDefaultsUseTheirPathAndWriteAFileGNUstepReads) {
    TemporaryFolder folder;
    // Declared after the folder, so on leaving the test the variable is restored first and the
    // folder removed last.
    ScopedEnvironment path("CLARIVO_DEFAULTS", folder.file("standard.plist").c_str());
    // The shared instance may exist already with another path; dropping it makes the next call
    // read the variable set above.
    UserDefaults::resetStandardUserDefaults();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.path(), folder.file("standard.plist"));
    // The blanks, semicolon and quotes would break the file's syntax if the writer did not quote
    // and escape them.
    defaults.setString("two words; \"quoted\"", "Title");
    defaults.setObject(PropertyList::dictionaryOf({{"Doc.0", "1 2 3 4"}}), "Frames");
    ASSERT_TRUE(defaults.synchronize());
    // Keeps later users of the shared instance from holding a path in a folder that is about to
    // go. The reference above must not be used from here on.
    UserDefaults::resetStandardUserDefaults();

    std::string text = contentsOf(folder.file("standard.plist"));
    EXPECT_TRUE(parsePropertyList(text));
    // The outside check runs only where the tool is installed; elsewhere the parse above has to
    // do.
    if (access("/usr/bin/plparse", X_OK) == 0) {
        // Single quotes keep the path one shell argument, and the output is dropped because only
        // the exit status counts.
        std::string command = "/usr/bin/plparse '" + folder.file("standard.plist") + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << text;
    }
}
