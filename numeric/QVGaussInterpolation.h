#pragma once

#include "numeric/QVHardyInterpolation.h"

// Interpolation with the Gaussian exp(−s / rho); rho from the Hardy interpolation sets the width.
class QVGaussInterpolation : public QVHardyInterpolation {
public:
    QVGaussInterpolation();
    static std::shared_ptr<QVGaussInterpolation> initInputDimension(unsigned m, unsigned k);

    RadialFunction radialBasisFunction() const override;
};
