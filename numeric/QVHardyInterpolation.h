#pragma once

#include "numeric/QVMinimumCurvatureInterpolation.h"

// Interpolation with the multiquadric √(s + rho); rho is the shape parameter. Changing rho
// keeps the weights, so buildMatrix is to be called after setRho.
class QVHardyInterpolation : public QVMinimumCurvatureInterpolation {
public:
    QVHardyInterpolation();
    static std::shared_ptr<QVHardyInterpolation> initInputDimension(unsigned m, unsigned k);

    RadialFunction radialBasisFunction() const override;

    double rho() const { return rho_; }
    // Answers the previous value.
    double setRho(double rho);

protected:
    explicit QVHardyInterpolation(RadialFunction f) : QVMinimumCurvatureInterpolation(f) {}

private:
    double rho_ = 0.0;
};
