/*
 * Builds small resource folders on disk and checks how Bundle finds files and texts in them. A
 * Bundle takes an ordered list of folders, and a file lookup gives the path in the first folder
 * that holds the file, or an empty string. Texts come from Main.strings, and a key that is not
 * found is logged and returned as its own text. The standard folder list depends on
 * CLARIVO_RESOURCES, which its test sets and clears through ScopedEnvironment.
 */
#include "platform/foundation/Bundle.h"

#include "TemporaryFolder.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

namespace {

// Makes the parent folders first, because the tests name files in folders that do not exist yet. A
// failed ASSERT returns from this helper only; the calling test goes on.
void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(writeFileAtomically(path, text.data(), text.size()));
}

}  // namespace

TEST(Bundle, FindsEachResourceInTheFirstFolderHoldingIt) {
    TemporaryFolder root;
    std::string first = root.file("override"), second = root.file("installed"), third = root.file("source");
    writeText(second + "/Current.tiff", "installed");
    writeText(third + "/Current.tiff", "source");
    writeText(third + "/Cross.tiff", "source");
    writeText(first + "/Cross.tiff", "override");
    writeText(third + "/Image.nib", "source");
    std::filesystem::create_directories(first + "/Knob.tiff");  // a folder is no resource
    writeText(third + "/Knob.tiff", "source");
    // The folder named missing is never made, so a lookup has to pass over it and go on to the
    // next.
    Bundle bundle({first, root.file("missing"), second, third});

    EXPECT_EQ(bundle.pathForResource("Current", "tiff"), second + "/Current.tiff");
    EXPECT_EQ(bundle.pathForResource("Cross", "tiff"), first + "/Cross.tiff");
    EXPECT_EQ(bundle.pathForResource("Knob", "tiff"), third + "/Knob.tiff");
    // With an empty type the name is taken as it stands, so the full name and the split one lead
    // to the same file.
    EXPECT_EQ(bundle.pathForResource("Image.nib", ""), third + "/Image.nib");
    EXPECT_EQ(bundle.pathForResource("Image", "nib"), third + "/Image.nib");
    EXPECT_EQ(bundle.pathForResource("Original", "tiff"), "");
    // Seen from the override folder, ../source/Cross with tiff leads to a file that exists, so it
    // has to be refused for its form and not because nothing is found.
    for (const char* name : {"", "../source/Cross", "/etc/passwd", "sub/../../x"})
        EXPECT_EQ(bundle.pathForResource(name, "tiff"), "") << name;
}

TEST(Bundle, StandardFoldersPutTheEnvironmentFirst) {
    // The link /proc/self/exe leads to the running test program, so the expected paths hold
    // wherever it was built.
    std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    {
        ScopedEnvironment resources("CLARIVO_RESOURCES", "/opt/clarivo-resources");
        std::vector<std::string> folders = Bundle::standardResourceFolders();
        ASSERT_EQ(folders.size(), 4u);
        EXPECT_EQ(folders[0], "/opt/clarivo-resources");
        // This folder lies beside the program's own: a program in /a/bin gives
        // /a/share/clarivo/resources.
        EXPECT_EQ(folders[1],
                  std::filesystem::path(program).parent_path().string() + "/share/clarivo/resources");
        EXPECT_EQ(folders[2], program + "/resources");
        EXPECT_EQ(folders[3], std::string(CLARIVO_SOURCE_DIR) + "/resources");
    }
    // Without a value the environment adds no folder, so the list shrinks from four to three and
    // the others move up one place.
    ScopedEnvironment resources("CLARIVO_RESOURCES", nullptr);
    std::vector<std::string> folders = Bundle::standardResourceFolders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], std::filesystem::path(program).parent_path().string() + "/share/clarivo/resources");
}

TEST(Bundle, LocalizedStringsComeFromMainAndMissingKeysShowThemselves) {
    TemporaryFolder root;
    writeText(root.file("Main.strings"),
              "/* texts */\n\"SaveAs\" = \"Save As\\u2026\";\n\"CLOSE2\" = \"Save %@?\";\n");
    Bundle bundle({root.path.string()});
    LogCapture log;
    EXPECT_EQ(bundle.localizedString("SaveAs"), "Save As\xE2\x80\xA6");
    EXPECT_EQ(bundle.localizedString("CLOSE2"), "Save %@?");
    // This check has to come before the unknown key is asked for, since that lookup adds a line to
    // the same log.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(bundle.localizedString("ServicesDocument"), "ServicesDocument");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Unknown localized string ServicesDocument requested"});
}

TEST(Bundle, ABrokenOrMissingStringTableIsLoggedNotFatal) {
    TemporaryFolder root;
    writeText(root.file("broken/Main.strings"), "\"SaveAs\" = \"Save As;\n");
    // Capturing starts before the Bundle is made, so the message is caught whether the table is
    // read then or at the first lookup.
    LogCapture log;
    Bundle broken({root.file("broken")});
    EXPECT_EQ(broken.localizedString("SaveAs"), "SaveAs");
    EXPECT_TRUE(log.contains("Cannot read the string table"));
    EXPECT_TRUE(log.contains("unterminated quoted string"));
    Bundle empty({root.file("nothing")});
    EXPECT_EQ(empty.localizedString("OpenFile"), "OpenFile");
    EXPECT_TRUE(log.contains("Unknown localized string OpenFile requested"));
}
