/*
 * Keeps the samples as flat rows of inputs and outputs and turns them into weights by solving one
 * linear system, whose matrix holds the radial function between each pair of sample inputs.
 * Adding, replacing or removing samples only clears matrixIsValid_; the next mapInput or
 * buildMatrixIfNeeded then solves again. The dimensions are the row strides of the stored data, so
 * they have to be set before the first sample goes in.
 */
#include "numeric/QVMinimumCurvatureInterpolation.h"

#include <algorithm>
#include <cmath>

#include "numeric/QVLinearSystem.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/InternalInconsistencyException.h"

namespace {

// The diagonal of the matrix compares each sample with itself, so s = 0 is a regular case: 0 ·
// log(0) would be NaN there and the solver would reject the system. The value 0 is the limit of
// s·ln s. A distance of 2 gives s = 4 and 4·ln 4 ≈ 5.545.
double minimumCurvatureFunction(const QVMinimumCurvatureInterpolation& self, const double* a,
                                const double* b) {
    const double s = self.squaredDistance(a, b);
    return s == 0 ? 0.0 : s * std::log(s);
}

}  // namespace

QVMinimumCurvatureInterpolation::QVMinimumCurvatureInterpolation()
    : QVMinimumCurvatureInterpolation(minimumCurvatureFunction) {}

std::shared_ptr<QVMinimumCurvatureInterpolation> QVMinimumCurvatureInterpolation::initInputDimension(
    unsigned m, unsigned k) {
    auto interpolation = std::make_shared<QVMinimumCurvatureInterpolation>();
    interpolation->setDimensions(m, k);
    return interpolation;
}

// The solver and mapInput call f_, which the constructor sets, and not this method; a subclass has
// to hand the same function to the protected constructor.
QVMinimumCurvatureInterpolation::RadialFunction QVMinimumCurvatureInterpolation::radialBasisFunction() const {
    return minimumCurvatureFunction;
}

void QVMinimumCurvatureInterpolation::setDimensions(unsigned m, unsigned k) {
    if (m == 0 || k == 0) fail("initInputDimension:outputDimension:", "Number of dimensions must be positive");
    inputDimension_ = m;
    outputDimension_ = k;
}

double QVMinimumCurvatureInterpolation::squaredDistance(const double* a, const double* b) const {
    double s = 0;
    for (unsigned c = 0; c < inputDimension_; ++c) s += (a[c] - b[c]) * (a[c] - b[c]);
    return s;
}

// Does not return, so the callers carry on after their check without a return of their own.
void QVMinimumCurvatureInterpolation::fail(const char* method, const char* description) const {
    handleFailureInMethod(method, format("%p", static_cast<const void*>(this)),
                          "QVMinimumCurvatureInterpolation", "%s", description);
}

void QVMinimumCurvatureInterpolation::addInput(const double* input, const double* output) {
    inputData_.insert(inputData_.end(), input, input + inputDimension_);
    outputData_.insert(outputData_.end(), output, output + outputDimension_);
    ++numSamples_;
    matrixIsValid_ = false;
}

void QVMinimumCurvatureInterpolation::setInput(const double* input, const double* output, unsigned index) {
    if (index >= numSamples_) fail("setInput:output:at:", "Index out of range");
    // The index is widened before the multiplication, as a product of two unsigned values would
    // wrap at 32 bits.
    std::copy(input, input + inputDimension_, inputData_.begin() + size_t(index) * inputDimension_);
    std::copy(output, output + outputDimension_, outputData_.begin() + size_t(index) * outputDimension_);
    matrixIsValid_ = false;
}

void QVMinimumCurvatureInterpolation::getInput(double* input, double* output, unsigned index) const {
    if (index >= numSamples_) fail("getInput:output:at:", "Index out of range");
    const double* in = inputData_.data() + size_t(index) * inputDimension_;
    const double* out = outputData_.data() + size_t(index) * outputDimension_;
    std::copy(in, in + inputDimension_, input);
    std::copy(out, out + outputDimension_, output);
}

void QVMinimumCurvatureInterpolation::removeSamplesAt(unsigned index, unsigned count) {
    if (index >= numSamples_) fail("removeSamplesAt:count:", "Index out of range");
    // Runs after the index check, so the subtraction cannot wrap, while index + count could. With
    // 5 samples and index 3, count may be at most 2.
    if (count > numSamples_ - index) fail("removeSamplesAt:count:", "Count out of range");
    auto in = inputData_.begin() + size_t(index) * inputDimension_;
    inputData_.erase(in, in + size_t(count) * inputDimension_);
    auto out = outputData_.begin() + size_t(index) * outputDimension_;
    outputData_.erase(out, out + size_t(count) * outputDimension_);
    numSamples_ -= count;
    matrixIsValid_ = false;
}

// Row i of the scratch matrix holds the n function values of sample i, then its k outputs: 3
// samples with 2 outputs make 3 rows of 5 columns, and the weights come back in columns 3 and 4.
// Two samples with the same input give equal rows, a singular system in exact arithmetic. With no
// samples the solve succeeds and mapInput answers zeros.
bool QVMinimumCurvatureInterpolation::buildMatrix() {
    const size_t n = numSamples_, k = outputDimension_, m = inputDimension_, width = n + k;
    matrix_.assign(n * k, 0.0);
    std::vector<double> a(n * width);
    for (size_t i = 0; i < n; ++i) {
        double* row = a.data() + i * width;
        const double* xi = inputData_.data() + i * m;
        for (size_t j = 0; j < n; ++j) row[j] = f_(*this, xi, inputData_.data() + j * m);
        for (size_t q = 0; q < k; ++q) row[n + q] = outputData_[i * k + q];
    }
    matrixIsValid_ = QVGaussJordan(a.data(), numSamples_, outputDimension_);
    // The copy is made after a failed solve too; matrixIsValid_ is false then, which keeps
    // mapInput from using these cells.
    for (size_t i = 0; i < n; ++i)
        for (size_t q = 0; q < k; ++q) matrix_[i * k + q] = a[i * width + n + q];
    return matrixIsValid_;
}

bool QVMinimumCurvatureInterpolation::buildMatrixIfNeeded() {
    return matrixIsValid_ || buildMatrix();
}

// input and output must not overlap, because output is zeroed before input is read. At a sample's
// own input the sum repeats that sample's row of the system, which is why the result meets its
// output up to rounding.
void QVMinimumCurvatureInterpolation::mapInput(const double* input, double* output) {
    if (!matrixIsValid_ && !buildMatrix()) return;
    const size_t k = outputDimension_, m = inputDimension_;
    for (size_t q = 0; q < k; ++q) output[q] = 0;
    for (size_t i = 0; i < numSamples_; ++i) {
        const double w = f_(*this, inputData_.data() + i * m, input);
        const double* weights = matrix_.data() + i * k;
        for (size_t q = 0; q < k; ++q) output[q] += w * weights[q];
    }
}
