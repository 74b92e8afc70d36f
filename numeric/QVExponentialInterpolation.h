#pragma once

#include "numeric/QVHardyInterpolation.h"

// Interpolation with exp(−√s / rho); rho from the Hardy interpolation sets the width.
class QVExponentialInterpolation : public QVHardyInterpolation {
public:
    QVExponentialInterpolation();
    static std::shared_ptr<QVExponentialInterpolation> initInputDimension(unsigned m, unsigned k);

    RadialFunction radialBasisFunction() const override;
};
