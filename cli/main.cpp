// clarivo-cli: the engine without a display.
#include <cstdio>
#include <cstring>

namespace {

const char* const usageText =
    "usage: clarivo-cli info FILE\n"
    "       clarivo-cli export --type N IN OUT\n"
    "       clarivo-cli apply [--tool NAME] [--set FIELD=TEXT]... [--type N] IN OUT\n"
    "       clarivo-cli preview [--tool NAME] [--set FIELD=TEXT]... --size WxH [--zoom Z]\n"
    "                           [--origin X,Y] [--divider A,B,D] [--no-divider] [--no-labels] IN OUT\n"
    "       clarivo-cli describe --tool NAME [--set FIELD=TEXT]...\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usageText, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::fprintf(stderr, "clarivo-cli: unknown command '%s'\n%s", argv[1], usageText);
    return 2;
}
