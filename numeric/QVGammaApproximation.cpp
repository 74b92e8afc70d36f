/*
 * Fits one exponent to the interior samples and evaluates a power curve between the end samples.
 * Both gamma and getVector call initializeSplineIfNeeded before they read gamma_.
 */
#include "numeric/QVGammaApproximation.h"

#include <cmath>

void QVGammaApproximation::initializeSpline() {
    QVConstantSpline::initializeSpline();
    gamma_ = 1.0;
    const unsigned n = count(), d = dimension();
    if (n <= 2) return;
    const double* first = sample(0);
    const double* last = sample(n - 1);
    const double range = last[0] - first[0];
    double sl = 0, sx = 0;
    for (unsigned i = 1; i + 1 < n; ++i) {
        const double* s = sample(i);
        const double xi = (s[0] - first[0]) / range;
        // Also skips the NaN that a zero range produces, since comparisons with NaN are false.
        if (!(xi > 1e-10)) continue;
        const double lxi = std::log(xi);
        for (unsigned j = 1; j < d; ++j) {
            double eta = (s[j] - first[j]) / (last[j] - first[j]);
            if (eta < 1e-10) eta = 1e-10;
            if (eta > 1.0) eta = 1.0;
            sl += std::log(eta) * lxi;
            sx += lxi * lxi;
        }
    }
    // In logarithms the curve is log eta = log xi / gamma, a line through the origin with
    // least-squares slope sl / sx. One sample at xi 0.25 and eta 0.5 gives gamma 2, and 0.25^(1/2)
    // is 0.5 again.
    gamma_ = sx / sl;
}

double QVGammaApproximation::gamma() {
    initializeSplineIfNeeded();
    return gamma_;
}

void QVGammaApproximation::getVector(double* vector) {
    initializeSplineIfNeeded();
    const unsigned n = count(), d = dimension();
    if (n == 0) {
        clearValues(vector);
        return;
    }
    const double x = vector[0];
    const double* first = sample(0);
    const double* last = sample(n - 1);
    const double range = last[0] - first[0];
    if (x <= first[0]) {
        getVector(vector, 0.0);
    } else if (x >= last[0] || range < 1e-10) {
        // A range this small cannot serve as a divisor, so the last sample answers.
        getVector(vector, n - 1);
    } else {
        const double e = std::pow((x - first[0]) / range, 1.0 / gamma_);
        for (unsigned j = 1; j < d; ++j) vector[j] = first[j] + e * (last[j] - first[j]);
    }
}
