/*
 * Checks that the desktop entry names a MIME type for the extensions the picture readers take. The
 * test reads the entry and the system's globs2 table as text, looks up an extension's type in the
 * table, then searches the entry for that type; without the table it skips.
 */
#include "platform/image/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The MIME type the shared MIME database gives files with the extension; empty when unknown.
std::string mimeTypeOfExtension(const std::string& globs, const std::string& extension) {
    std::istringstream lines(globs);
    for (std::string line; std::getline(lines, line);) {
        const std::string suffix = ":*." + extension;
        // For 50:image/png:*.png the suffix takes 6 of 18 characters and the type starts at 3, so
        // it is 18 - 6 - 3 = 9 characters long.
        if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const size_t typeStart = line.find(':') + 1;
            return line.substr(typeStart, line.size() - suffix.size() - typeStart);
        }
    }
    return "";
}

}  // namespace

// A file manager offers Clarivo for every picture it can read.
TEST(DesktopEntry, OffersEveryTypeThePictureReadersTake) {
    const std::string entry = contents(std::string(CLARIVO_SOURCE_DIR) + "/resources/clarivo.desktop");
    const size_t start = entry.find("\nMimeType=");
    ASSERT_NE(start, std::string::npos);
    // The added leading semicolon lets the first type match as ;type; too, and a type cannot match
    // inside a longer one.
    const std::string mimeTypes = ";" + entry.substr(start + 10, entry.find('\n', start + 1) - start - 10);
    const std::string globs = contents("/usr/share/mime/globs2");
    if (globs.empty()) GTEST_SKIP() << "no shared MIME database";
    for (const std::string& extension : Image::imageFileTypes()) {
        const std::string type = mimeTypeOfExtension(globs, extension);
        ASSERT_FALSE(type.empty()) << extension;
        EXPECT_NE(mimeTypes.find(";" + type + ";"), std::string::npos) << extension << " is " << type;
    }
    EXPECT_NE(entry.find("\nExec=clarivo %F\n"), std::string::npos);
}
