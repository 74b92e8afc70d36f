/*
 * Narrows a bracket around a minimum, calling f once per iteration and reusing the values already
 * known. The golden-section search shrinks the bracket by a fixed ratio, while Brent's method
 * tries the vertex of a parabola first. userData is passed through to f untouched.
 */
#include "numeric/QVOptimization.h"

#include <cmath>

namespace {

// Ends the search when the relative tolerance cannot be met, as with a minimum at 0, where it
// shrinks along with x. Golden-section steps of 0.618 reduce a bracket by about 1e-20 in 96
// rounds.
constexpr int kMaxIterations = 96;

// |magnitude| with the sign of b (−|magnitude| when b < 0).
double withSignOf(double magnitude, double b) { return b < 0 ? -std::fabs(magnitude) : std::fabs(magnitude); }

}  // namespace

double QVGoldenSectionOptimization(double ax, double bx, double cx, QVOptimizationFunction f,
                                   void* userData, double tol) {
    const double R = 0.61803399, C = 1.0 - R;
    double x0 = ax, x1, x2, x3 = cx;
    // The second inner point goes into the longer part: the triple 0, 1, 3 gives x1 = 1 and x2 = 1
    // + 0.382 · 2 ≈ 1.764.
    if (std::fabs(cx - bx) > std::fabs(bx - ax)) {
        x1 = bx;
        x2 = bx + C * (cx - bx);
    } else {
        x2 = bx;
        x1 = bx - C * (bx - ax);
    }
    double f1 = f(x1, userData), f2 = f(x2, userData);
    // The test measures x0 … x2, not the whole bracket.
    for (int i = 0; i < kMaxIterations && std::fabs(x2 - x0) > tol * (std::fabs(x1) + std::fabs(x2)); ++i) {
        // The lower inner point stays inside the bracket and its value is reused. With 0, 1,
        // 1.764, 3 and f2 < f1 the points become 1, 1.764, 2.236, 3.
        if (f2 < f1) {
            x0 = x1;
            x1 = x2;
            x2 = R * x1 + C * x3;
            f1 = f2;
            f2 = f(x2, userData);
        } else {
            x3 = x2;
            x2 = x1;
            x1 = R * x2 + C * x0;
            f2 = f1;
            f1 = f(x1, userData);
        }
    }
    return f1 < f2 ? x1 : x2;
}

double QVBrentOptimization(double ax, double bx, double cx, QVOptimizationFunction f, void* userData,
                           double tol) {
    const double golden = 0.381966, tiny = 1e-100;
    double a = ax < cx ? ax : cx, b = ax < cx ? cx : ax;
    // x is the best point so far, w the second best and v the one before that; d is the latest
    // step and e the step before it.
    double x = bx, w = bx, v = bx;
    double fx = f(bx, userData), fw = fx, fv = fx;
    double e = 0, d = 0;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const double xm = 0.5 * (a + b);
        // tiny keeps the tolerance above zero when x is 0.
        const double tol1 = tol * std::fabs(x) + tiny, tol2 = 2 * tol1;
        // Equivalent to asking that the farther end of the bracket lies within tol2 of x.
        if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a)) return x;

        bool parabolic = false;
        if (std::fabs(e) > tol1) {
            // p / q is the step from x to the vertex of the parabola through x, w and v. For (x −
            // 2)² with x = 1, w = 0, v = 4, p and q both end as 24, so the step is 1 and lands on
            // 2.
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0) p = -p;
            q = std::fabs(q);
            const double previousE = e;
            e = d;
            // The step must be under half the step before last and land inside the bracket; q = 0
            // is turned down here, before the division.
            if (!(std::fabs(p) >= std::fabs(0.5 * q * previousE) || p <= q * (a - x) || p >= q * (b - x))) {
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || b - u < tol2) d = withSignOf(tol1, d);
                parabolic = true;
            }
        }
        if (!parabolic) {
            e = x >= xm ? a - x : b - x;
            d = golden * e;
        }
        // f is not evaluated closer to x than tol1, where the values would hardly differ.
        const double u = std::fabs(d) >= tol1 ? x + d : x + withSignOf(tol1, d);
        const double fu = f(u, userData);
        if (fu < fx) {
            if (u >= x)
                a = x;
            else
                b = x;
            v = w, w = x, x = u;
            fv = fw, fw = fx, fx = fu;
        } else {
            if (u < x)
                a = u;
            else
                b = u;
            // The tests for equal points let new ones replace the copies of bx that w and v start
            // as.
            if (fu <= fw || w == x) {
                v = w, w = u;
                fv = fw, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    return x;
}
