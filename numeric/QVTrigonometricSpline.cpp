/*
 * Evaluates a smooth curve at t from the two samples of its segment and one neighbour on each
 * side.
 */
#include "numeric/QVTrigonometricSpline.h"

#include <algorithm>
#include <cmath>

void QVTrigonometricSpline::getVector(double* vector, double t) {
    initializeSplineIfNeeded();
    const unsigned n = count(), d = dimension();
    if (n == 0) {
        clearValues(vector);
        return;
    }
    const unsigned last = n - 1;
    const unsigned k = sampleIndex(t, last);
    const double u = t - k;
    // Where a neighbour would fall outside the samples, the end sample is used again.
    const double* sp = sample(k == 0 ? 0 : k - 1);
    const double* sk = sample(k);
    const double* sq = sample(std::min(k + 1, last));
    const double* sr = sample(std::min(k + 2, last));
    // phi falls from a quarter turn to 0 as u rises. At u = 0.5 the weights are about −0.104,
    // 0.604, 0.604 and −0.104.
    const double phi = (3.141592654 / 2.0) * (1 - u), s = std::sin(phi), c = std::cos(phi);
    // At u = 0 only wk is 1, at u = 1 only wq; the four always sum to 1.
    const double wp = c * (c - 1) / 2, wk = s * (s + 1) / 2, wq = c * (c + 1) / 2, wr = s * (s - 1) / 2;
    for (unsigned j = 1; j < d; ++j) vector[j] = wp * sp[j] + wk * sk[j] + wq * sq[j] + wr * sr[j];
}
