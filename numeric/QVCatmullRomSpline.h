#pragma once

#include "numeric/QVConstantSpline.h"

// Cubic Hermite segments with Catmull-Rom tangents scaled by the abscissa spacing, so the
// slope at a sample is the same seen from both neighbouring segments; the end segments are
// quadratics. Writes only the value coordinates.
class QVCatmullRomSpline : public QVConstantSpline {
public:
    using QVConstantSpline::getVector;
    const char* className() const override { return "QVCatmullRomSpline"; }
    void getVector(double* vector, double t) override;
};
