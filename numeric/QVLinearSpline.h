#pragma once

#include "numeric/QVConstantSpline.h"

// Straight lines between neighbouring samples; by sample index, the end segments extend.
class QVLinearSpline : public QVConstantSpline {
public:
    using QVConstantSpline::getVector;
    const char* className() const override { return "QVLinearSpline"; }
    void getVector(double* vector, double t) override;
};
