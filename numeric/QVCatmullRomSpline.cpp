/*
 * Evaluates the curve at t, whose whole part picks the segment and whose fraction gives the place
 * within it.
 */
#include "numeric/QVCatmullRomSpline.h"

#include <cmath>

void QVCatmullRomSpline::getVector(double* vector, double t) {
    initializeSplineIfNeeded();
    const unsigned n = count(), d = dimension();
    if (n == 0) {
        clearValues(vector);
        return;
    }
    if (n == 1) {
        for (unsigned j = 1; j < d; ++j) vector[j] = sample(0)[j];
        return;
    }
    // Clamping to n - 2 keeps sample k + 1 valid; a t outside 0..n - 1 takes u outside 0..1 and
    // extends the end segment's curve.
    const unsigned k = sampleIndex(std::floor(t), n - 2);
    const double u = t - k, u2 = u * u, u3 = u2 * u;
    const bool hasBefore = k > 0, hasAfter = k + 1 < n - 1;
    const double* before = sample(hasBefore ? k - 1 : k);
    const double* s0 = sample(k);
    const double* s1 = sample(k + 1);
    const double* after = sample(hasAfter ? k + 2 : k + 1);
    const double h = s1[0] - s0[0], d0 = s1[0] - before[0], d1 = after[0] - s0[0];
    for (unsigned j = 1; j < d; ++j) {
        const double y0 = s0[j], y1 = s1[j], dy = y1 - y0;
        // Tangents are per unit of u, hence the factor h: abscissae 0, 1, 3 give h = 2 and d0 = 3,
        // so m0 is 2/3 of y1 - before[j]. Coinciding abscissae give a zero tangent instead of a
        // division by zero.
        const double m0 = hasBefore && d0 > 1e-10 ? h * (y1 - before[j]) / d0 : 0.0;
        const double m1 = hasAfter && d1 > 1e-10 ? h * (after[j] - y0) / d1 : 0.0;
        if (hasBefore && hasAfter)
            vector[j] = y0 + m0 * u + (3 * dy - 2 * m0 - m1) * u2 + (m0 + m1 - 2 * dy) * u3;
        else if (hasBefore)
            vector[j] = y0 + m0 * u + (dy - m0) * u2;
        else if (hasAfter)
            vector[j] = y0 + (2 * dy - m1) * u + (m1 - dy) * u2;
        else
            vector[j] = (1 - u) * y0 + u * y1;
    }
}
