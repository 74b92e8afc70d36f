/*
 * Supplies a radial function that falls exponentially with plain distance; the constructor hands
 * it to the Hardy base class and radialBasisFunction answers the same one.
 */
#include "numeric/QVExponentialInterpolation.h"

#include <cmath>

namespace {

// The cast needs self to be a QVHardyInterpolation. Squared distance 9 with rho 3 gives exp(-1),
// about 0.368.
double exponentialFunction(const QVMinimumCurvatureInterpolation& self, const double* a, const double* b) {
    const double rho = static_cast<const QVHardyInterpolation&>(self).rho();
    return std::exp(-std::sqrt(self.squaredDistance(a, b)) / rho);
}

}  // namespace

QVExponentialInterpolation::QVExponentialInterpolation() : QVHardyInterpolation(exponentialFunction) {}

std::shared_ptr<QVExponentialInterpolation> QVExponentialInterpolation::initInputDimension(unsigned m, unsigned k) {
    auto interpolation = std::make_shared<QVExponentialInterpolation>();
    interpolation->setDimensions(m, k);
    return interpolation;
}

QVMinimumCurvatureInterpolation::RadialFunction QVExponentialInterpolation::radialBasisFunction() const {
    return exponentialFunction;
}
