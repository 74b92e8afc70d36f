/*
 * Checks two minimisers that narrow a bracket of three abscissas around a minimum. Both call the
 * function through a plain pointer and hand back an untyped user pointer, which here carries the
 * real function and a call counter. The tests compare the abscissa found, limit the number of
 * calls, and try brackets without a proper minimum.
 */
#include "numeric/QVOptimization.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One object belongs to one run, since the counter is never set back.
struct Counted {
    double (*f)(double);
    int calls = 0;
};

double call(double x, void* userData) {
    auto* counted = static_cast<Counted*>(userData);
    ++counted->calls;
    return counted->f(x);
}

struct Problem {
    const char* name;
    double (*f)(double);
    double ax, bx, cx, minimum;
};

// The middle abscissa lies between the outer two, which may come in falling order as in the second
// row. The small square term keeps the quartic from being too flat at −1 to locate.
const Problem kProblems[] = {
    {"(x-2)^2", [](double x) { return (x - 2) * (x - 2); }, 0, 1, 5, 2},
    {"(x-2)^2 reversed", [](double x) { return (x - 2) * (x - 2); }, 5, 1, 0, 2},
    {"cos", [](double x) { return std::cos(x); }, 2, 3, 5, M_PI},
    {"quartic", [](double x) { return std::pow(x + 1, 4) + 0.1 * (x + 1) * (x + 1); }, -3, -0.5, 4, -1},
    {"exp - x", [](double x) { return std::exp(x) - 2 * x; }, -1, 0, 3, std::log(2.0)},
    {"|x - 0.7|", [](double x) { return std::fabs(x - 0.7); }, 0, 0.5, 1, 0.7},
};

TEST(QVOptimization, BothMinimisersFindTheMinimum) {
    for (const Problem& p : kProblems) {
        Counted golden{p.f}, brent{p.f};
        double g = QVGoldenSectionOptimization(p.ax, p.bx, p.cx, call, &golden, 1e-8);
        double b = QVBrentOptimization(p.ax, p.bx, p.cx, call, &brent, 1e-8);
        // Flat minima pin the abscissa to about the square root of the precision.
        EXPECT_NEAR(g, p.minimum, 1e-6) << p.name;
        EXPECT_NEAR(b, p.minimum, 1e-6) << p.name;
        EXPECT_LE(golden.calls, 98) << p.name;
        EXPECT_LE(brent.calls, 97) << p.name;
    }
    Counted parabola{kProblems[0].f};
    EXPECT_NEAR(QVGoldenSectionOptimization(0, 1, 5, call, &parabola, 1e-8), 2, 1e-7);
    EXPECT_NEAR(QVBrentOptimization(0, 1, 5, call, &parabola, 1e-8), 2, 1e-7);
}

TEST(QVOptimization, DegenerateBracketsStayInside) {
    // No step can improve on a constant, so only staying within the bracket is required.
    Counted constant{[](double) { return 3.0; }};
    double g = QVGoldenSectionOptimization(-1, 0, 2, call, &constant, 1e-8);
    double b = QVBrentOptimization(2, 0, -1, call, &constant, 1e-8);
    EXPECT_GE(g, -1);
    EXPECT_LE(g, 2);
    EXPECT_GE(b, -1);
    EXPECT_LE(b, 2);
    // A rising function has no minimum inside: both end near the low end.
    Counted rising{[](double x) { return x; }};
    EXPECT_NEAR(QVGoldenSectionOptimization(0, 0.5, 1, call, &rising, 1e-8), 0, 1e-6);
    EXPECT_NEAR(QVBrentOptimization(0, 0.5, 1, call, &rising, 1e-8), 0, 1e-6);
}

}  // namespace
