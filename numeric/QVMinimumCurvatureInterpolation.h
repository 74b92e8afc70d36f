#pragma once

#include <memory>
#include <vector>

// Scattered-data interpolation: the function through all samples (m inputs → k outputs) as a
// weighted sum of one radial function centred on each sample input. This class uses the
// thin-plate function s·ln s of the squared distance s; subclasses choose other functions.
class QVMinimumCurvatureInterpolation {
public:
    using RadialFunction = double (*)(const QVMinimumCurvatureInterpolation& interpolation,
                                      const double* a, const double* b);

    // init: no samples, dimensions 0.
    QVMinimumCurvatureInterpolation();
    virtual ~QVMinimumCurvatureInterpolation() = default;
    // Dimensions of 0 fail "Number of dimensions must be positive".
    static std::shared_ptr<QVMinimumCurvatureInterpolation> initInputDimension(unsigned m, unsigned k);

    virtual RadialFunction radialBasisFunction() const;

    unsigned inputDimension() const { return inputDimension_; }
    unsigned outputDimension() const { return outputDimension_; }
    // Squared Euclidean distance over the input coordinates.
    double squaredDistance(const double* a, const double* b) const;

    void addInput(const double* input, const double* output);
    void setInput(const double* input, const double* output, unsigned index);
    void getInput(double* input, double* output, unsigned index) const;
    void removeSamplesAt(unsigned index, unsigned count);
    unsigned count() const { return numSamples_; }

    // Solves for the weights; false (and mappings leave their output alone) when singular.
    bool buildMatrix();
    bool buildMatrixIfNeeded();
    void mapInput(const double* input, double* output);

protected:
    explicit QVMinimumCurvatureInterpolation(RadialFunction f) : f_(f) {}
    void setDimensions(unsigned m, unsigned k);

private:
    [[noreturn]] void fail(const char* method, const char* description) const;

    unsigned numSamples_ = 0;
    unsigned inputDimension_ = 0;
    unsigned outputDimension_ = 0;
    std::vector<double> inputData_;
    std::vector<double> outputData_;
    bool matrixIsValid_ = false;
    std::vector<double> matrix_;
    RadialFunction f_;
};
