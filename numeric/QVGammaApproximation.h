#pragma once

#include "numeric/QVConstantSpline.h"

// A power curve from the first to the last sample, y = y0 + ((x − x0)/X)^(1/gamma)·(yn − y0),
// with one gamma fitted to the interior samples by least squares in logarithmic coordinates.
class QVGammaApproximation : public QVConstantSpline {
public:
    using QVConstantSpline::getVector;
    const char* className() const override { return "QVGammaApproximation"; }
    void initializeSpline() override;
    void getVector(double* vector) override;

    // The fitted gamma: 1 with two samples or fewer; not a number when no interior sample
    // carries information (all at the first abscissa, or no value coordinates).
    double gamma();

private:
    double gamma_ = 1.0;
};
