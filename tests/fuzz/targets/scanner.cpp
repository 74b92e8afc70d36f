// The scanner: every kind of scan in turn over the text until it is used up, and the numeric
// values of the text.
#include <cctype>

#include "FuzzInput.h"
#include "platform/foundation/Scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = textOf(data, size);
    doubleValue(text), floatValue(text), intValue(text);
    Scanner scanner(text);
    scanner.setCaseSensitive(size % 2);
    scanner.setSkipsWhiteSpace(size % 3 != 0);
    while (!scanner.isAtEnd()) {
        const size_t before = scanner.scanLocation();
        double d;
        float f;
        int i;
        std::string word;
        scanner.scanDouble(&d) || scanner.scanFloat(&f) || scanner.scanInt(&i) ||
            scanner.scanString("e") ||
            scanner.scanCharacters([](char c) { return std::isalpha(static_cast<unsigned char>(c)); },
                                   &word) ||
            scanner.scanUpToString(";", &word);
        if (scanner.scanLocation() == before) scanner.setScanLocation(before + 1);
    }
    return 0;
}
