/*
 * Supplies a Gaussian radial function to the Hardy base class, through the constructor and again
 * through radialBasisFunction.
 */
#include "numeric/QVGaussInterpolation.h"

#include <cmath>

namespace {

// The squared distance is used without a root: 4 with rho 4 gives exp(-1), about 0.368.
double gaussFunction(const QVMinimumCurvatureInterpolation& self, const double* a, const double* b) {
    const double rho = static_cast<const QVHardyInterpolation&>(self).rho();
    return std::exp(-self.squaredDistance(a, b) / rho);
}

}  // namespace

QVGaussInterpolation::QVGaussInterpolation() : QVHardyInterpolation(gaussFunction) {}

std::shared_ptr<QVGaussInterpolation> QVGaussInterpolation::initInputDimension(unsigned m, unsigned k) {
    auto interpolation = std::make_shared<QVGaussInterpolation>();
    interpolation->setDimensions(m, k);
    return interpolation;
}

QVMinimumCurvatureInterpolation::RadialFunction QVGaussInterpolation::radialBasisFunction() const {
    return gaussFunction;
}
