#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/PropertyList.h"

class Archiver;
class Unarchiver;

// An interpolating curve through samples of `dimension` doubles each; coordinate 0 is the
// abscissa, kept in ascending order, and the others are the values. This class holds the
// storage and lookup and evaluates to the nearest sample; subclasses interpolate between them.
// Vectors passed in and out are arrays of `dimension` doubles owned by the caller.
// Misuse (bad indices, no dimension) raises InternalInconsistencyException and changes nothing.
class QVConstantSpline {
public:
    // init: no samples and dimension 0; use initDimension for a usable spline.
    QVConstantSpline() { samples_.reserve(1024 / sizeof(double)); }
    virtual ~QVConstantSpline() = default;

    template <class Spline = QVConstantSpline>
    static std::shared_ptr<Spline> initDimension(unsigned dimension) {
        auto spline = std::make_shared<Spline>();
        spline->setDimension(dimension);
        return spline;
    }
    // The archive written by encodeWithCoder; nullptr when it does not hold a spline.
    template <class Spline = QVConstantSpline>
    static std::shared_ptr<Spline> initWithCoder(Unarchiver& coder) {
        auto spline = std::make_shared<Spline>();
        return spline->decode(coder) ? spline : nullptr;
    }
    template <class Spline = QVConstantSpline>
    static std::shared_ptr<Spline> initWithParameterDictionary(const PropertyList& dictionary) {
        auto spline = std::make_shared<Spline>();
        spline->loadParameterDictionary(dictionary);
        return spline;
    }
    // A spline of the class named under "SplineClass"; nullptr when none or unknown.
    static std::shared_ptr<QVConstantSpline> splineFromParameterDictionary(const PropertyList& dictionary);

    virtual const char* className() const { return "QVConstantSpline"; }
    unsigned dimension() const { return dimension_; }
    unsigned count() const { return numSamples_; }

    virtual void initializeSpline();
    void initializeSplineIfNeeded();

    // Inserts in abscissa order, after equal abscissas; answers the index it now has.
    unsigned addSample(const double* vector);
    // addSample:at: — inserts at index (0 … count) without reordering.
    void addSample(const double* vector, unsigned index);
    // Replaces a sample and moves it to its place in abscissa order; answers its new index.
    unsigned setSample(const double* vector, unsigned index);
    unsigned getSample(double* vector, unsigned index) const;
    void removeSampleAt(unsigned index);
    // The sample nearest over all coordinates; ties go to the lower index; 0 with no samples.
    unsigned closestSampleTo(const double* vector) const;

    // Evaluates at the abscissa in vector[0], writing coordinates 1 … dimension−1; outside the
    // samples the curve holds its end values.
    virtual void getVector(double* vector);
    // getVector:at: — evaluates at the fractional sample index t.
    virtual void getVector(double* vector, double t);

    void encodeWithCoder(Archiver& coder) const;
    void saveParametersToDictionary(PropertyList& dictionary);
    PropertyList parameterDictionary();

protected:
    const double* sample(unsigned index) const { return samples_.data() + size_t(index) * dimension_; }
    bool splineInitialized() const { return splineInitialized_; }
    // Writes 0 into coordinates 1 … dimension−1: the value of a spline without samples.
    void clearValues(double* vector) const;
    [[noreturn]] void fail(const char* method, const char* description) const;
    // An index from a fractional position, truncated toward zero and clamped to 0 … last; NaN
    // gives 0. Converting out-of-range doubles to integers directly would be undefined.
    static unsigned sampleIndex(double position, unsigned last);

private:
    void setDimension(unsigned dimension);
    bool decode(Unarchiver& coder);
    void loadParameterDictionary(const PropertyList& dictionary);
    double* slot(unsigned index) { return samples_.data() + size_t(index) * dimension_; }

    unsigned dimension_ = 0;
    unsigned numSamples_ = 0;
    std::vector<double> samples_;
    bool splineInitialized_ = false;
};
