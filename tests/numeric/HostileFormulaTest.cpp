// Formulas as a careless or hostile user may type them, mutated or strung together from
// tokens with a fixed seed: each parses or fails with a message, and whatever program is left
// evaluates to a finite number without reading or writing past its stack.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/QVFunctionParser.h"
#include "support/Mutator.h"

namespace {

const std::vector<std::vector<double>> valueSets = {
    {0, 0}, {1, -1}, {-90, 45}, {1e308, -1e308}, {std::numeric_limits<double>::quiet_NaN(), 2}, {}};

// Runs the program left by a parse, and the operations that rewrite it, checking what must
// hold whatever the text was.
void exercise(const std::string& formula) {
    QVFunctionParser parser;
    parser.setVariableNames({"x", "y"});
    parser.setSeed(5);
    const bool parsed = parser.setFunctionString(formula);
    ASSERT_EQ(parsed, parser.errorString().empty()) << formula;
    ASSERT_LE(parser.count(), QVFunctionParser::kMaxTokens) << formula;
    ASSERT_LE(size_t(parser.errorLocation()), formula.size()) << formula;
    for (const auto& values : valueSets) ASSERT_TRUE(std::isfinite(parser.resultForVariableValues(values))) << formula;
    parser.commandString();

    const auto copy = parser.copy();
    ASSERT_EQ(copy->errorString(), parser.errorString()) << formula;
    ASSERT_EQ(copy->commandString(), parser.commandString()) << formula;

    parser.replaceVariable("x", 2);
    ASSERT_FALSE(parser.containsVariable("x")) << formula;
    for (const auto& values : valueSets) ASSERT_TRUE(std::isfinite(parser.resultForVariableValues(values))) << formula;
}

TEST(HostileFormula, MutatedFormulasParseOrFailAndAlwaysEvaluate) {
    const std::vector<std::string> seeds = {
        "sin x * 90 + max(y, -2) ^ 2 % 3",
        "floor(abs(-x)) - ceil(rect(saw(y / 7))) + plus(sgn(x - y))",
        "((x + 1) * (y - 2)) / (x * y) + pi - e + rnd 1",
        "-(-(--x)) + sqrt sqr log exp atan(tan(acos(asin(cos(x)))))",
        "min(x, max(y, min(1e308, -1e-308)))",
    };
    const std::string alphabet = "()+-*/%^,. 0123456789exyrndsinmaxpi\t";
    Mutator mutator(42);
    for (const std::string& seed : seeds) {
        QVFunctionParser valid;
        valid.setVariableNames({"x", "y"});
        ASSERT_TRUE(valid.setFunctionString(seed)) << seed << ": " << valid.errorString();
        for (int round = 0; round < 2000; ++round) {
            exercise(mutator.mutate(seed, round % 2 ? alphabet : ""));
            if (HasFatalFailure()) return;
        }
    }
}

TEST(HostileFormula, LongAndDeepTokenSoupsParseOrFailAndAlwaysEvaluate) {
    // Strung-together tokens reach the deep nestings, long programs and stray separators that
    // mutations of short formulas seldom make.
    const std::vector<std::string> tokens = {"x", "y", "(", "(", ")", "+", "-", "-", "*", "/", "%", "^",
                                             ",", "sin", "max", "min", "rnd", "abs", "2", "0.5",
                                             "1e308", "pi", "e", " "};
    Mutator mutator(43);
    for (int round = 0; round < 1500; ++round) {
        std::string formula;
        const size_t length = 1 + mutator.below(round % 10 == 0 ? 3000 : 120);
        for (size_t i = 0; i < length; ++i) formula += tokens[mutator.below(tokens.size())];
        exercise(formula);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
