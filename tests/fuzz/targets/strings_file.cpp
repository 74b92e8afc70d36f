// The strings-file reader.
#include "FuzzInput.h"
#include "platform/foundation/PropertyListParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PropertyListError error;
    // The error is only described after a failed parse, so its message building runs too.
    if (!parseStringsFile(textOf(data, size), &error)) error.description();
    return 0;
}
