/*
 * Evaluates a piecewise linear curve at t by blending the two samples that bound its segment; with
 * one sample the curve is that sample.
 */
#include "numeric/QVLinearSpline.h"

void QVLinearSpline::getVector(double* vector, double t) {
    initializeSplineIfNeeded();
    const unsigned n = count(), d = dimension();
    if (n == 0) {
        clearValues(vector);
        return;
    }
    if (n == 1) {
        getSample(vector, 0);
        return;
    }
    const unsigned k = sampleIndex(t, n - 2);
    // t = 2.25 with k = 2 gives u = 0.25, so the samples weigh 0.75 and 0.25.
    const double u = t - k;
    const double *s0 = sample(k), *s1 = sample(k + 1);
    for (unsigned j = 0; j < d; ++j) vector[j] = (1 - u) * s0[j] + u * s1[j];
}
