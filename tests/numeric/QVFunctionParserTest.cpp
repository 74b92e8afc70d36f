/*
 * Checks the formula parser and the random generator that its rnd function draws from. A formula
 * passes through three stages: the text is parsed into a postfix program, constants and redundant
 * operations are folded away, and the rest is evaluated with values matched to the variable names
 * by position. The tests see these stages through errorString and errorLocation, commandString,
 * and resultForVariableValues. Variable names have to be set before the formula, because setting
 * the formula parses it at once. Later tests press on the limits of 512 tokens and 64 stack
 * values, where a refused formula must evaluate to 0.
 */
#include "numeric/QVFunctionParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numeric/QVRandom.h"
#include "platform/foundation/Format.h"

namespace {

// Expected values multiply angles going in by this and divide angles coming out. M_PI / 180 would
// not do: asin(y) + acos(y) is 90 degrees, and the two factors differ there by about 2.6e-9, far
// beyond the 1e-12 tolerance used below.
constexpr double kDegree = 0.017453292519444445;

// A formula that does not parse is recorded as a test failure but does not stop the caller, which
// still receives the parser and goes on with whatever program is left.
QVFunctionParser parserFor(const std::string& formula, std::vector<std::string> names = {"x", "y"}) {
    QVFunctionParser parser;
    parser.setVariableNames(std::move(names));
    EXPECT_TRUE(parser.setFunctionString(formula)) << formula << ": " << parser.errorString();
    return parser;
}

// The values are matched to the default names by position, so x must come first in the array.
double eval(const std::string& formula, double x = 0, double y = 0) {
    QVFunctionParser parser = parserFor(formula);
    double values[] = {x, y};
    return parser.resultForVariableValues(values);
}

struct Case {
    const char* formula;
    double x, y, expected;
};

// Covers precedence, grouping, the built-in functions and the results that are not finite. The
// expected values are written as plain C++ expressions wherever the grouping could be read in two
// ways.
TEST(QVFunctionParser, FormulasMatchDirectEvaluation) {
    const double x = 1.75, y = -0.4;
    // Unary minus binds tighter than ^, so -2 ^ 2 is 4, and ^ groups from the left, so 2 ^ 3 ^ 2
    // is 8 ^ 2 = 64. The result of % takes the sign of the divisor: 7 % -3 is -2. A function
    // without parentheses takes the whole product after it, which is why sin x * 90 and sin(x) *
    // 90 differ. The rect row gives 0 + 1 + 1 + 1, so both edges at 0.5 and -0.5 count as inside.
    // saw peaks at 1 for 0.5 and gives 0.5 at the quarters.
    const Case cases[] = {
        {"1 + 2 * 3", 0, 0, 7},
        {"-2 ^ 2", 0, 0, 4},
        {"2 ^ 3 ^ 2", 0, 0, 64},
        {"2 ^ -1", 0, 0, 0.5},
        {"7 % -3", 0, 0, -2},
        {"-7 % 3", 0, 0, 2},
        {"x % 0.5", x, y, 0.25},
        {"10 - 4 - 3", 0, 0, 3},
        {"24 / 4 / 3", 0, 0, 2},
        {"x * y + x / y - y", x, y, x * y + x / y - y},
        {"(x + y) * (x - y)", x, y, (x + y) * (x - y)},
        {"x - -y", x, y, x + y},
        {"+-+x", x, y, -x},
        {"sin x * 90", x, y, std::sin(x * 90 * kDegree)},
        {"sin(x) * 90", x, y, std::sin(x * kDegree) * 90},
        {"cos(x) + tan(y)", x, y, std::cos(x * kDegree) + std::tan(y * kDegree)},
        {"asin(y) + acos(y) + atan(x)", x, y,
         (std::asin(y) + std::acos(y) + std::atan(x)) / kDegree},
        {"exp(x) * log(x)", x, y, std::exp(x) * std::log(x)},
        {"sqrt(x) + sqr(y)", x, y, std::sqrt(x) + y * y},
        {"sgn(y) + sgn(x) + sgn(0)", x, y, 0},
        {"abs(y) + abs x", x, y, std::fabs(y) + x},
        {"rect(y) + rect(x) + rect(0.5) + rect(-0.5)", x, y, 3},
        {"plus(y) + plus(x)", x, y, x},
        {"floor(y) + ceil(x)", x, y, -1 + 2},
        {"saw(0.25) + saw(0.75) + saw(-0.25) + saw(x) + saw(0.5)", x, y, 0.5 * 4 + 1},
        {"min(x, y) + max(x, y) * 10", x, y, y + x * 10},
        {"max(x, min(y, 3))", x, y, x},
        {"pi", 0, 0, M_PI},
        {"e", 0, 0, M_E},
        {"2 * pi * x", x, y, 2 * M_PI * x},
        {"1.5e2 + .5", 0, 0, 150.5},
        {"log(0)", 0, 0, 0},      // not finite: 0.0
        {"1 / x", 0, 0, 0},       // division by zero: 0.0
        {"sqrt(-1)", 0, 0, 0},    // NaN: 0.0
        {"  x\t+\n1  ", x, y, x + 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eval(c.formula, c.x, c.y), c.expected, 1e-12) << c.formula;
}

TEST(QVFunctionParser, DegreesUseTheTraditionalFactor) {
    // 3.1415926535 / 180 rather than pi / 180: sin 180 is not quite 0.
    EXPECT_DOUBLE_EQ(eval("sin 180"), std::sin(180 * kDegree));
    // The traditional factor leaves about 9e-11 here, while sin(M_PI) is about 1e-16, so exact
    // comparison tells the two factors apart.
    EXPECT_NE(eval("sin 180"), std::sin(M_PI));
    EXPECT_DOUBLE_EQ(eval("atan 1"), std::atan(1.0) / kDegree);
}

// The program is printed in postfix order, with constants to four decimals and a dot at the end.
// An abs is dropped only where the next function gives the same result without it: cos, sqr and
// rect are even, but sin is odd and keeps its abs. plus leaves a value that is not negative alone,
// so plus abs x shrinks to the abs instead.
TEST(QVFunctionParser, CommandStringShowsFoldingAndRewrites) {
    struct Rewrite {
        const char* formula;
        const char* program;
    } rewrites[] = {
        {"1 + 2 * 3", "7.0000."},
        {"sqrt sqr 2", "2.0000."},  // folds over several passes
        {"--x", "x."},
        {"---x", "x neg."},
        {"abs(-x)", "x abs."},
        {"abs abs x", "x abs."},
        {"cos(abs(x))", "x cos."},
        {"sqr abs x", "x sqr."},
        {"rect abs x", "x rect."},
        {"plus abs x", "x abs."},
        {"sin abs x", "x abs sin."},
        {"x + 2 * 3", "x 6.0000 add."},
        {"x + 2 + 3", "x 2.0000 add 3.0000 add."},  // left to right: nothing constant to fold
        {"rnd 1", "1.0000 rnd."},
        {"max(x, y) - -y", "x y max y neg sub."},
        {"-(-x)", "x."},
        {"-(-(-x))", "x neg."},
        {"-(-3)", "3.0000."},
        {"abs(-3)", "3.0000."},
        {"x ^ y % x / y", "x y pow x mod y div."},
    };
    for (const Rewrite& r : rewrites) EXPECT_EQ(parserFor(r.formula).commandString(), r.program) << r.formula;
}

// The position is the offset just past the last token read, before any blanks that follow. In
// "max(x y)" that is 5, right after x. An unknown identifier counts as read, so "x + zz" gives 6
// and not 4.
TEST(QVFunctionParser, ErrorsCarryTheirTextAndPosition) {
    struct Failure {
        const char* formula;
        const char* message;
        int location;
    } failures[] = {
        {"", "Value expected", 0},
        {"   ", "Value expected", 0},
        {"1 +", "Value expected", 3},
        {"x * (y", "')' expected", 6},
        {"max x", "'(' expected", 3},
        {"max(x y)", "',' expected", 5},
        {"max(x, y", "')' expected", 8},
        {"sin(x", "')' expected", 5},
        {"SIN(x)", "Unknown identifier", 3},
        {"x + zz", "Unknown identifier", 6},
        {"2x", "Syntax error", 1},
        {"x y", "Syntax error", 1},
        {"(x))", "Syntax error", 3},
        {"#", "Value expected", 0},
    };
    for (const Failure& f : failures) {
        // A new parser for each row keeps an error from one formula from passing for that of the
        // next.
        QVFunctionParser parser;
        parser.setVariableNames({"x", "y"});
        EXPECT_FALSE(parser.setFunctionString(f.formula)) << f.formula;
        EXPECT_EQ(parser.errorString(), f.message) << f.formula;
        EXPECT_EQ(parser.errorLocation(), f.location) << f.formula;
    }
}

TEST(QVFunctionParser, SuccessClearsTheErrorAndNoFormulaParses) {
    QVFunctionParser parser;
    // With no formula set, parsing succeeds and leaves an empty program worth 0. Setting an empty
    // string is different: it fails with "Value expected", as the table above shows.
    EXPECT_TRUE(parser.parse());
    EXPECT_EQ(parser.commandString(), "");
    EXPECT_EQ(parser.resultForVariableValues({}), 0.0);
    EXPECT_FALSE(parser.setFunctionString("1 +"));
    EXPECT_TRUE(parser.setFunctionString("1 + 1"));
    EXPECT_EQ(parser.errorString(), "");
    EXPECT_EQ(parser.errorLocation(), 0);
}

TEST(QVFunctionParser, VariablesShadowConstantsButNotFunctions) {
    // The name pi now reads the supplied 1.0, while e is not in the list and keeps its constant
    // value.
    EXPECT_DOUBLE_EQ(parserFor("pi + e", {"pi"}).resultForVariableValues(std::vector<double>{1.0}),
                     1.0 + M_E);
    QVFunctionParser named = parserFor("sin(1)", {"sin"});
    // The call is still the sine of one degree and folds to a constant, so no variable called sin
    // is left in the program.
    EXPECT_EQ(named.commandString(), format("%.4f.", std::sin(kDegree)));
    // The first of two equal names wins.
    QVFunctionParser twice = parserFor("a", {"a", "a"});
    double values[] = {3, 4};
    EXPECT_EQ(twice.resultForVariableValues(values), 3);
    // Missing values read as 0.
    EXPECT_EQ(parserFor("x + y + 1").resultForVariableValues(std::vector<double>{2.0}), 3.0);
}

TEST(QVFunctionParser, ReplaceVariableFoldsAgain) {
    QVFunctionParser parser = parserFor("x * x + y");
    EXPECT_TRUE(parser.containsVariable("x"));
    // The replacement changes the program and not the text. x * x becomes 2 * 2 and folds to 4,
    // leaving only y to be read.
    parser.replaceVariable("x", 2);
    EXPECT_EQ(parser.commandString(), "4.0000 y add.");
    EXPECT_FALSE(parser.containsVariable("x"));
    EXPECT_TRUE(parser.containsVariable("y"));
    EXPECT_FALSE(parser.containsVariable("z"));
    // y keeps its second position after x is gone, so the 100 is ignored and the result is 4 + 1.
    double values[] = {100, 1};
    EXPECT_EQ(parser.resultForVariableValues(values), 5);
    parser.replaceVariable("y", -4);
    EXPECT_EQ(parser.commandString(), "0.0000.");
}

// Folding rnd would freeze one number into the program. Each evaluation has to draw afresh and
// advance the parser's own state, which setSeed puts back to the start.
TEST(QVFunctionParser, RandomIsNotFoldedAndRepeatsAfterSetSeed) {
    QVFunctionParser parser = parserFor("rnd 1");
    parser.setSeed(1234);
    std::vector<double> first;
    for (int i = 0; i < 20; ++i) {
        double r = parser.resultForVariableValues({});
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
        first.push_back(r);
    }
    EXPECT_NE(first[0], first[1]);
    parser.setSeed(1234);
    for (double r : first) EXPECT_EQ(parser.resultForVariableValues({}), r);

    // A plain variable holding 1234 serves as the reference, so setSeed must start the same
    // sequence as using the number directly as state. The draw lies in [0, 1) and is scaled by the
    // argument, here 10.
    uint32_t seed = 1234;
    QVFunctionParser scaled = parserFor("rnd(10)");
    scaled.setSeed(1234);
    EXPECT_DOUBLE_EQ(scaled.resultForVariableValues({}), 10 * QVFRandom(&seed));
}

TEST(QVFunctionParser, CopyParsesTheSameFormulaAnew) {
    // Only the address is compared, so an int can stand as the delegate.
    int owner = 0;
    QVFunctionParser parser = parserFor("x * 2 + y");
    parser.setDelegate(&owner);
    auto copy = parser.copy();
    EXPECT_EQ(copy->delegate(), &owner);
    EXPECT_EQ(copy->functionString(), "x * 2 + y");
    EXPECT_EQ(copy->variableNames(), parser.variableNames());
    // The programs have to be compared before the replacement below, which alters only the
    // original.
    EXPECT_EQ(copy->commandString(), parser.commandString());
    parser.replaceVariable("x", 1);  // the copy keeps its own program
    EXPECT_TRUE(copy->containsVariable("x"));
}

TEST(QVFunctionParser, ProgramsBeyond512TokensAreRefusedNotCut) {
    // n terms x+x+…+x are 2n − 1 tokens: 256 fit, 257 do not (the 257th sum is the 513th).
    auto sum = [](int terms) {
        std::string text = "x";
        for (int i = 1; i < terms; ++i) text += "+x";
        return text;
    };
    QVFunctionParser parser;
    parser.setVariableNames({"x"});
    double values[] = {1.0};
    EXPECT_TRUE(parser.setFunctionString(sum(256))) << parser.errorString();
    // 256 terms make 511 tokens, just inside the limit, and the sum shows that none of them was
    // dropped.
    EXPECT_EQ(parser.resultForVariableValues(values), 256.0);
    EXPECT_FALSE(parser.setFunctionString(sum(257)));
    EXPECT_EQ(parser.errorString(), "Formula too long");
    // The text of 257 one-letter terms is 513 characters long, so the error lies at its very end,
    // where the last sum would be added.
    EXPECT_EQ(parser.errorLocation(), 513);
    // A refused formula must not leave the sum of the terms that did fit.
    EXPECT_EQ(parser.resultForVariableValues(values), 0.0);
    // The same when the last token would be a value, a function or a constant.
    for (const char* tail : {"+1", "+sin(x)", "+pi", "+-x"}) {
        EXPECT_FALSE(parser.setFunctionString(sum(256) + "+x" + tail)) << tail;
        EXPECT_EQ(parser.errorString(), "Formula too long") << tail;
    }
}

TEST(QVFunctionParser, DeepProgramsAreRefusedNotOverflowed) {
    // Right-nested sums need one stack value per level.
    auto nested = [](int levels, const std::string& leaf) {
        // Two levels with the leaf x give x+(x+(x)). No addition can run until the innermost leaf
        // is on the stack, so n levels need n + 1 values.
        std::string text;
        for (int i = 0; i < levels; ++i) text += leaf + "+(";
        return text + leaf + std::string(levels, ')');
    };
    QVFunctionParser parser;
    parser.setVariableNames({"x"});
    double values[] = {1.0};
    EXPECT_TRUE(parser.setFunctionString(nested(63, "x")));  // 64 values
    EXPECT_EQ(parser.resultForVariableValues(values), 64.0);
    // One level more needs 65 values.
    EXPECT_FALSE(parser.setFunctionString(nested(64, "x")));
    EXPECT_EQ(parser.errorString(), "Formula too deeply nested");
    EXPECT_EQ(parser.resultForVariableValues(values), 0.0);
    // Constants nested as deep fold away before the depth is measured.
    EXPECT_TRUE(parser.setFunctionString(nested(80, "1"))) << parser.errorString();
    // 80 levels hold 81 ones, which fold from the inside out into a single constant.
    EXPECT_EQ(parser.commandString(), "81.0000.");
    // A failed parse that left a deep partial program evaluates to 0, not past the stack.
    std::string unclosed = nested(100, "x");
    // Dropping one of the 100 closing parentheses makes the syntax error win over the depth error,
    // because the stack depth is measured only after a complete parse.
    unclosed.pop_back();
    EXPECT_FALSE(parser.setFunctionString(unclosed));
    EXPECT_EQ(parser.errorString(), "')' expected");
    EXPECT_EQ(parser.resultForVariableValues(values), 0.0);
    // Nesting that never reaches the evaluation stack is still bounded in the parser.
    EXPECT_FALSE(parser.setFunctionString(std::string(300, '(') + "1" + std::string(300, ')')));
    // The program would need just one stack value, so this refusal comes from the parser's own
    // nesting bound. The 100 open parentheses above stay within it.
    EXPECT_EQ(parser.errorString(), "Formula too deeply nested");
}

TEST(QVFunctionParser, HostileFormulasGiveAnErrorOrAResult) {
    // The length passed with "1\0+2" keeps the zero byte inside the string; without it the text
    // would end after the 1. 1e99999 is beyond the range of a double, so it tests that neither
    // infinity nor NaN gets out.
    std::vector<std::string> hostile = {
        std::string(100000, '('),
        std::string(100000, '-') + "1",
        std::string(50000, 's') ,
        "sin " + [] { std::string s; for (int i = 0; i < 20000; ++i) s += "sin "; return s; }() + "1",
        std::string("1\0+2", 4),
        "\xff\xfe\x80 + 1",
        "1e99999 * 0",
        "max(" + std::string(10000, ',') + ")",
    };
    std::string big = "1";
    for (int i = 0; i < 100000; ++i) big += "+1";
    hostile.push_back(big);
    std::string bytes;
    // 7919 is odd, so its multiples run through all 256 byte values before repeating, and the 4096
    // bytes hold each value 16 times.
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919) & 0xFF);
    hostile.push_back(bytes);
    for (const std::string& text : hostile) {
        QVFunctionParser parser;
        parser.setVariableNames({"x"});
        bool ok = parser.setFunctionString(text);
        // Either outcome is accepted, but a failure without a message is not.
        EXPECT_TRUE(ok || !parser.errorString().empty());
        double values[] = {1.0};
        EXPECT_TRUE(std::isfinite(parser.resultForVariableValues(values)));
    }
}

TEST(QVRandom, GeneratorProperties) {
    // Worked by hand from the shifts: c = 1, s = 1 << 15, d = 4096 ^ 32768.
    uint32_t one = 1;
    EXPECT_EQ(QVRandom(&one), 36865u);
    EXPECT_EQ(one, 36864u << 15);
    uint32_t a, b;
    // Seed 0 must end in the same state as 0x42424242. The loop below then runs the integer and
    // the floating-point generator from equal states.
    QVSetSeed(&a, 0);
    QVSetSeed(&b, 0x42424242u);
    EXPECT_EQ(a, b);
    for (int i = 0; i < 1000; ++i) {
        uint32_t r = QVRandom(&a);
        EXPECT_LE(r, 65535u);
        double f = QVFRandom(&b);
        EXPECT_GE(f, 0.0);
        EXPECT_LT(f, 1.0);
    }
    uint32_t p1, p2, p3;
    // The same point must give the same seed, and swapping the coordinates must change it, so a
    // symmetric mix such as a sum would not pass.
    QVSetSeedPoint(&p1, 17, -3);
    QVSetSeedPoint(&p2, 17, -3);
    QVSetSeedPoint(&p3, -3, 17);
    EXPECT_EQ(p1, p2);
    EXPECT_NE(p1, p3);
    QVSetSeedPoint(&p1, 2000000000, -2000000000);  // products wrap, never overflow
    uint32_t s1, s2;
    // Two calls in direct succession must differ, so a coarse clock reading alone could not serve
    // as the seed.
    QVInitSeed(&s1);
    QVInitSeed(&s2);
    EXPECT_NE(s1, s2);
}

}  // namespace
