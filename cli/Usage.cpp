/*
 * Holds the help text and the two ways a command reports an error; both answer the exit status, so
 * a command can return their result directly.
 */
#include "cli/Usage.h"

#include <cstdio>

// The extern declaration in the header gives this constant external linkage, which a const at
// namespace scope lacks by itself.
const char* const usageText =
    "usage: clarivo-cli info FILE\n"
    "       clarivo-cli export --type N IN OUT\n"
    "       clarivo-cli apply [--tool NAME] [--set FIELD=TEXT]... [--type N] IN OUT\n"
    "       clarivo-cli apply [--recipe FILE | --tool NAME [--set FIELD=TEXT]...]...\n"
    "                         [--type N] (IN OUT | --out-dir DIR [--overwrite] [--jobs N] [--quiet] IN...|-)\n"
    "       clarivo-cli preview [--tool NAME] [--set FIELD=TEXT]... --size WxH [--zoom Z]\n"
    "                           [--origin X,Y] [--divider A,B,D] [--no-divider] [--no-labels]\n"
    "                           [--display-profile FILE|srgb|none] IN OUT\n"
    "       clarivo-cli describe --tool NAME [--set FIELD=TEXT]...\n"
    "export types: 0 TIFF, 1 TIFF with LZW, 2 TIFF with JPEG, 3 EPS, 4 EPS with JPEG, 5 JPEG\n";

int usageError(const std::string& message) {
    // The message is an argument, not the format, so a percent sign in a file name prints
    // unchanged.
    std::fprintf(stderr, "clarivo-cli: %s\n%s", message.c_str(), usageText);
    return 2;
}

int failure(const std::string& message) {
    std::fprintf(stderr, "clarivo-cli: %s\n", message.c_str());
    return 1;
}
