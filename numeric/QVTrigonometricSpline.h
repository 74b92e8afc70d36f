#pragma once

#include "numeric/QVConstantSpline.h"

// A four-point blend with sine and cosine weights over the sample index; the abscissa spacing
// does not enter the weights. Writes only the value coordinates.
class QVTrigonometricSpline : public QVConstantSpline {
public:
    using QVConstantSpline::getVector;
    const char* className() const override { return "QVTrigonometricSpline"; }
    void getVector(double* vector, double t) override;
};
