/*
 * Stores samples in one flat array, dimension_ doubles each, sorted by abscissa (coordinate 0),
 * and evaluates by nearest sample. A lookup by abscissa searches the array, turns the position
 * into a fractional sample index t and hands it to the getVector overload taking t, which a
 * subclass can replace with its own curve. Changes to the samples clear splineInitialized_, so the
 * next evaluation runs initializeSpline again. The dimension must be set before samples are added.
 * Archives and parameter dictionaries carry the dimension and the samples.
 */
#include "numeric/QVConstantSpline.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "numeric/QVCatmullRomSpline.h"
#include "numeric/QVGammaApproximation.h"
#include "numeric/QVLinearSpline.h"
#include "numeric/QVTrigonometricSpline.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/InternalInconsistencyException.h"
#include "platform/foundation/Scanner.h"
#include "platform/foundation/Unarchiver.h"

namespace {

// Dimensions a parameter dictionary or an archive may ask for; a hostile one cannot make a
// caller allocate more for a vector.
constexpr unsigned kMaxStoredDimension = 1024;

// Index of the first sample whose abscissa is greater than x, or n when none: a bisection of
// at most 20 halvings that stops at a window of 5 samples or fewer, then a scan.
unsigned binarySearch(const double* data, unsigned n, unsigned stride, double x) {
    if (n == 0) return 0;
    unsigned lo = 0, hi = n - 1;
    for (int step = 0; step < 20 && lo + 5 < hi; ++step) {
        unsigned mid = (lo + hi) / 2;
        double abscissa = data[size_t(mid) * stride];
        if (abscissa > x)
            hi = mid;
        else if (abscissa < x)
            lo = mid;
    }
    // Scanning from lo passes over abscissae equal to x: 0, 1, 1, 2 with x = 1 gives index 3.
    for (unsigned i = lo; i <= hi; ++i)
        if (data[size_t(i) * stride] > x) return i;
    // Reached when nothing in the window exceeds x; in sorted data hi has then never moved from n
    // - 1, so this is n.
    return hi + 1;
}

}  // namespace

unsigned QVConstantSpline::sampleIndex(double position, unsigned last) {
    // The negated test also sends NaN to 0, and both clamps come before the cast, which is
    // undefined for values that unsigned cannot hold.
    if (!(position > 0)) return 0;
    if (position >= last) return last;
    return static_cast<unsigned>(position);
}

// The name must equal the className() that saveParametersToDictionary wrote; a missing, non-string
// or unknown one gives nullptr, so a new subclass needs a branch here.
std::shared_ptr<QVConstantSpline> QVConstantSpline::splineFromParameterDictionary(const PropertyList& dictionary) {
    const PropertyList* name = dictionary.objectForKey("SplineClass");
    if (!name || !name->isString()) return nullptr;
    const std::string& className = *name->string();
    if (className == "QVConstantSpline") return initWithParameterDictionary<QVConstantSpline>(dictionary);
    if (className == "QVLinearSpline") return initWithParameterDictionary<QVLinearSpline>(dictionary);
    if (className == "QVCatmullRomSpline") return initWithParameterDictionary<QVCatmullRomSpline>(dictionary);
    if (className == "QVTrigonometricSpline")
        return initWithParameterDictionary<QVTrigonometricSpline>(dictionary);
    if (className == "QVGammaApproximation") return initWithParameterDictionary<QVGammaApproximation>(dictionary);
    return nullptr;
}

void QVConstantSpline::setDimension(unsigned dimension) {
    if (dimension == 0) fail("initDimension:", "Number of dimensions must be positive");
    dimension_ = dimension;
}

// Callers put no return after this call, so their checks depend on it not coming back.
void QVConstantSpline::fail(const char* method, const char* description) const {
    handleFailureInMethod(method, format("<%s: %p>", className(), static_cast<const void*>(this)),
                          "QVConstantSpline", "%s", description);
}

// Nothing needs preparing here; an override must see that the flag is set too, or each evaluation
// would prepare again.
void QVConstantSpline::initializeSpline() { splineInitialized_ = true; }

void QVConstantSpline::initializeSplineIfNeeded() {
    if (!splineInitialized_) initializeSpline();
}

void QVConstantSpline::clearValues(double* vector) const {
    for (unsigned j = 1; j < dimension_; ++j) vector[j] = 0.0;
}

// Appends, then lets setSample move the sample into place. Adding 0.5 to abscissae 0 and 1 gives
// the new slot a temporary 2; the sample ends up at index 1, which is returned.
unsigned QVConstantSpline::addSample(const double* vector) {
    if (dimension_ == 0) fail("addSample:", "Number of dimensions must be positive");
    samples_.insert(samples_.end(), vector, vector + dimension_);
    ++numSamples_;
    splineInitialized_ = false;
    // The new slot's abscissa must keep the array sorted while setSample searches it.
    if (numSamples_ >= 2) slot(numSamples_ - 1)[0] = sample(numSamples_ - 2)[0] + 1.0;
    return setSample(vector, numSamples_ - 1);
}

// Inserts at index without sorting, so the caller must choose one that keeps the abscissae
// ascending; an index equal to the count appends.
void QVConstantSpline::addSample(const double* vector, unsigned index) {
    if (index > numSamples_) fail("addSample:at:", "Index out of range");
    if (dimension_ == 0) fail("addSample:at:", "Number of dimensions must be positive");
    samples_.insert(samples_.begin() + size_t(index) * dimension_, vector, vector + dimension_);
    ++numSamples_;
    splineInitialized_ = false;
}

// Keeps the order by shifting only the samples between the old and the new place, and returns the
// new index. vector must not point into samples_, because the shift runs before the copy.
unsigned QVConstantSpline::setSample(const double* vector, unsigned index) {
    if (index >= numSamples_) fail("setSample:at:", "Index out of range");
    unsigned place = binarySearch(samples_.data(), numSamples_, dimension_, vector[0]);
    // The search still sees the old sample; when that lies before the target, taking it out lowers
    // the target by one. Replacing index 1 of 0, 1, 2, 3 with 2.5 finds 3, which becomes 2, and
    // leaves 0, 2, 2.5, 3.
    if (index < place) --place;
    const size_t stride = dimension_;
    if (index > place)
        std::memmove(slot(place + 1), slot(place), (index - place) * stride * sizeof(double));
    else if (index < place)
        std::memmove(slot(index), slot(index + 1), (place - index) * stride * sizeof(double));
    std::copy(vector, vector + stride, slot(place));
    splineInitialized_ = false;
    return place;
}

unsigned QVConstantSpline::getSample(double* vector, unsigned index) const {
    if (index >= numSamples_) fail("getSample:at:", "Index out of range");
    std::copy(sample(index), sample(index) + dimension_, vector);
    return index;
}

void QVConstantSpline::removeSampleAt(unsigned index) {
    if (index >= numSamples_) fail("removeSampleAt:", "Index out of range");
    auto first = samples_.begin() + size_t(index) * dimension_;
    samples_.erase(first, first + dimension_);
    --numSamples_;
    splineInitialized_ = false;
}

// Compares squared distances over every coordinate, abscissa included; a tie keeps the lower
// index, and an empty spline answers 0.
unsigned QVConstantSpline::closestSampleTo(const double* vector) const {
    unsigned closest = 0;
    double best = 0;
    for (unsigned i = 0; i < numSamples_; ++i) {
        const double* s = sample(i);
        double distance = 0;
        for (unsigned j = 0; j < dimension_; ++j) distance += (s[j] - vector[j]) * (s[j] - vector[j]);
        if (i == 0 || distance < best) {
            best = distance;
            closest = i;
        }
    }
    return closest;
}

void QVConstantSpline::getVector(double* vector) {
    initializeSplineIfNeeded();
    const unsigned n = numSamples_;
    if (n == 0) {
        clearValues(vector);
        return;
    }
    const double x = vector[0];
    const unsigned a = binarySearch(samples_.data(), n, dimension_, x);
    if (a == 0) {
        getVector(vector, 0.0);
    } else if (a >= n) {
        getVector(vector, n - 1);
    } else {
        const double x0 = sample(a - 1)[0], x1 = sample(a)[0];
        if (x1 == x0) {
            getVector(vector, a - 1);
        } else {
            // With abscissae 0, 10, 20 and x = 15, a is 2 and t is 1 + 5/10 = 1.5.
            getVector(vector, (a - 1) + (x - x0) / (x1 - x0));
            // The overload taking t may have written a sample's abscissa here, as the one below
            // does.
            vector[0] = x;
        }
    }
}

void QVConstantSpline::getVector(double* vector, double t) {
    initializeSplineIfNeeded();
    if (numSamples_ == 0) {
        clearValues(vector);
        return;
    }
    // Halves round up: 1.5 gives sample 2.
    const double* s = sample(sampleIndex(t + 0.5, numSamples_ - 1));
    std::copy(s, s + dimension_, vector);
}

void QVConstantSpline::encodeWithCoder(Archiver& coder) const {
    coder.encodeUnsignedInt(dimension_);
    coder.encodeUnsignedInt(numSamples_);
    coder.encodeArray(samples_);
}

bool QVConstantSpline::decode(Unarchiver& coder) {
    uint32_t dimension, count;
    std::vector<double> coordinates;
    if (!coder.decodeUnsignedInt(&dimension) || !coder.decodeUnsignedInt(&count) ||
        !coder.decodeArray(&coordinates))
        return false;
    // The product is taken in 64 bits so that it cannot wrap; dimension 2 and count 3 need exactly
    // 6 coordinates. Members change only after this test, so a failed decode leaves the spline as
    // it was.
    if (dimension == 0 || dimension > kMaxStoredDimension ||
        coordinates.size() != uint64_t(dimension) * count)
        return false;
    dimension_ = dimension;
    numSamples_ = count;
    samples_ = std::move(coordinates);
    splineInitialized_ = false;
    return true;
}

void QVConstantSpline::saveParametersToDictionary(PropertyList& dictionary) {
    initializeSplineIfNeeded();
    dictionary.setObject(className(), "SplineClass");
    dictionary.setObject(format("%u", dimension_), "Dimension");
    for (unsigned i = 0; i < numSamples_; ++i) {
        const double* s = sample(i);
        // %f keeps six decimals, so 0.1234567 is saved as 0.123457; the keys count from
        // Coordinate1.
        std::string text = format("%f", s[0]);
        for (unsigned j = 1; j < dimension_; ++j) text += format(" %f", s[j]);
        dictionary.setObject(text, format("Coordinate%u", i + 1));
    }
}

PropertyList QVConstantSpline::parameterDictionary() {
    PropertyList dictionary = PropertyList::dictionaryOf();
    saveParametersToDictionary(dictionary);
    return dictionary;
}

void QVConstantSpline::loadParameterDictionary(const PropertyList& dictionary) {
    const PropertyList* dimensionEntry = dictionary.objectForKey("Dimension");
    const int dimension = dimensionEntry ? intValue(dimensionEntry->stringValue()) : 0;
    if (dimension <= 0) fail("initWithParameterDictionary:", "Number of dimensions must be positive");
    if (unsigned(dimension) > kMaxStoredDimension) fail("initWithParameterDictionary:", "Dimension out of range");
    setDimension(static_cast<unsigned>(dimension));
    // Looked up through an index: a long hostile dictionary must not make this quadratic.
    std::unordered_map<std::string, const PropertyList*> entries;
    if (const PropertyList::Dictionary* all = dictionary.dictionary())
        for (const PropertyList::Entry& entry : *all) entries.emplace(entry.first, &entry.second);
    std::vector<double> vector(dimension_);
    for (unsigned k = 1;; ++k) {
        // The first missing number ends the samples: with Coordinate1, Coordinate2 and Coordinate4
        // present, two are loaded.
        auto found = entries.find(format("Coordinate%u", k));
        if (found == entries.end()) break;
        const PropertyList* entry = found->second;
        // A number that does not scan is 0 and leaves the position, so the rest are 0 too.
        Scanner scanner(entry->stringValue());
        for (double& coordinate : vector)
            if (!scanner.scanDouble(&coordinate)) coordinate = 0.0;
        // This overload sorts, so the entries may come in any order of abscissa.
        addSample(vector.data());
    }
}
