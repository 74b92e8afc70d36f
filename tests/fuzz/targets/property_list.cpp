// The OpenStep property-list reader, and the writer on what it read.
#include "FuzzInput.h"
#include "platform/foundation/PropertyListParser.h"
#include "platform/foundation/PropertyListWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PropertyListError error;
    if (auto list = parsePropertyList(textOf(data, size), &error)) writePropertyList(*list);
    else error.description();
    return 0;
}
