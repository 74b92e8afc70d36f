/*
 * Supplies the root of squared distance plus rho as the radial function, while derived classes
 * pass their own to the constructor.
 */
#include "numeric/QVHardyInterpolation.h"

#include <cmath>

namespace {

// Squared distance 9 with rho 16 gives 5; at distance zero the root of rho remains.
double hardyFunction(const QVMinimumCurvatureInterpolation& self, const double* a, const double* b) {
    return std::sqrt(self.squaredDistance(a, b) + static_cast<const QVHardyInterpolation&>(self).rho());
}

}  // namespace

QVHardyInterpolation::QVHardyInterpolation() : QVHardyInterpolation(hardyFunction) {}

std::shared_ptr<QVHardyInterpolation> QVHardyInterpolation::initInputDimension(unsigned m, unsigned k) {
    auto interpolation = std::make_shared<QVHardyInterpolation>();
    interpolation->setDimensions(m, k);
    return interpolation;
}

QVMinimumCurvatureInterpolation::RadialFunction QVHardyInterpolation::radialBasisFunction() const {
    return hardyFunction;
}

// Answers the replaced value, so a caller can restore it.
double QVHardyInterpolation::setRho(double rho) {
    double previous = rho_;
    rho_ = rho;
    return previous;
}
