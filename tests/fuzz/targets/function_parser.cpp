// The function parser over the variables x and y: parse, and for a formula that parses,
// evaluate, substitute, optimise and print it.
#include "FuzzInput.h"
#include "numeric/QVFunctionParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QVFunctionParser parser;
    parser.setVariableNames({"x", "y"});
    if (!parser.setFunctionString(textOf(data, size))) return 0;
    const double values[] = {1.5, -2.0};
    parser.resultForVariableValues(values);
    parser.commandString();
    auto copy = parser.copy();
    copy->replaceVariable("y", 3.0);
    copy->optimize();
    copy->resultForVariableValues(values);
    return 0;
}
