/*
 * Checks five kinds of spline that share one way of storing, editing and saving samples. The first
 * coordinate of a sample is its abscissa, and addSample without an index keeps the samples in that
 * order. getVector has two forms: one reads the abscissa from the vector and fills in the other
 * coordinates, the other takes a fractional sample index and sets the abscissa as well. Saving
 * goes through a dictionary of rounded text or an exact binary archive. Bad indices and dimensions
 * raise a logged assertion, while unreadable archives give a null pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "numeric/QVCatmullRomSpline.h"
#include "numeric/QVConstantSpline.h"
#include "numeric/QVGammaApproximation.h"
#include "numeric/QVLinearSpline.h"
#include "numeric/QVTrigonometricSpline.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/InternalInconsistencyException.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Unarchiver.h"

namespace {

using Samples = std::vector<std::vector<double>>;

// The first row sets the dimension, so the list must not be empty and no later row may be shorter,
// as addSample gets only a bare pointer.
template <class Spline>
std::shared_ptr<Spline> splineThrough(const Samples& samples) {
    auto spline = QVConstantSpline::initDimension<Spline>(unsigned(samples.at(0).size()));
    for (const auto& s : samples) spline->addSample(s.data());
    return spline;
}

// Reads by index, so comparing the result also checks the stored order.
Samples contents(QVConstantSpline& spline) {
    Samples all;
    for (unsigned i = 0; i < spline.count(); ++i) {
        std::vector<double> v(spline.dimension());
        spline.getSample(v.data(), i);
        all.push_back(v);
    }
    return all;
}

// The kinds are held through their common base class, so the loops below reach each one's own
// evaluation by virtual calls.
std::vector<std::shared_ptr<QVConstantSpline>> everyKind(const Samples& samples) {
    return {splineThrough<QVConstantSpline>(samples), splineThrough<QVLinearSpline>(samples),
            splineThrough<QVCatmullRomSpline>(samples), splineThrough<QVTrigonometricSpline>(samples),
            splineThrough<QVGammaApproximation>(samples)};
}

// Works for two dimensions only, because getVector writes as many coordinates as the spline has.
// The −1 is there to be overwritten.
double valueAt(QVConstantSpline& spline, double x) {
    double v[2] = {x, -1};
    spline.getVector(v);
    return v[1];
}

// The description of the assertion the action fails, which is also logged.
std::string failureOf(const std::function<void()>& action) {
    LogCapture log;
    try {
        action();
    } catch (const InternalInconsistencyException& e) {
        // The editing and checking code belongs to the base class, so its name is expected
        // whichever kind failed.
        EXPECT_EQ(e.file(), "QVConstantSpline");
        EXPECT_TRUE(log.contains(e.what()));
        return e.description();
    }
    return "no failure";
}

TEST(QVSpline, AddSampleKeepsAbscissaOrderAndAnswersTheIndex) {
    // Each answer is the index at the time of the call: the first sample starts at 0.
    auto spline = QVConstantSpline::initDimension(2);
    // The temporary vector lives until the end of the statement, so its pointer is valid for the
    // whole call, and the spline must copy the values.
    EXPECT_EQ(spline->addSample(std::vector<double>{0.5, 1}.data()), 0u);
    EXPECT_EQ(spline->addSample(std::vector<double>{0.0, 2}.data()), 0u);
    EXPECT_EQ(spline->addSample(std::vector<double>{1.0, 3}.data()), 2u);
    EXPECT_EQ(spline->addSample(std::vector<double>{0.5, 4}.data()), 2u);  // after the equal one
    EXPECT_EQ(contents(*spline), (Samples{{0, 2}, {0.5, 1}, {0.5, 4}, {1, 3}}));
}

TEST(QVSpline, ManySamplesSortStablyThroughTheBoundedSearch) {
    // Enough samples for the bisection to run, with many repeated abscissas.
    auto spline = QVConstantSpline::initDimension(2);
    Samples expected;
    for (int i = 0; i < 300; ++i) {
        // 101 is prime, so the abscissas run through 101 different values before repeating, and
        // 300 samples use each two or three times. The second coordinate records the order of
        // insertion.
        double x = (i * 37) % 101;
        std::vector<double> v = {x, double(i)};
        unsigned at = spline->addSample(v.data());
        std::vector<double> stored(2);
        spline->getSample(stored.data(), at);
        ASSERT_EQ(stored, v);
        // upper_bound finds the place after any equal abscissas, which is the rule addSample has
        // to follow. Comparing only the first coordinate keeps equal ones in the order they came.
        auto place = std::upper_bound(expected.begin(), expected.end(), v,
                                      [](const auto& a, const auto& b) { return a[0] < b[0]; });
        ASSERT_EQ(unsigned(place - expected.begin()), at);
        expected.insert(place, v);
    }
    EXPECT_EQ(contents(*spline), expected);
}

TEST(QVSpline, SetSampleMovesItToItsPlace) {
    // The samples start at indices equal to their abscissas, which makes each move below easy to
    // follow.
    auto spline = splineThrough<QVConstantSpline>({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    std::vector<double> moved = {2.5, 9};
    EXPECT_EQ(spline->setSample(moved.data(), 0), 2u);  // past two neighbours upward
    EXPECT_EQ(contents(*spline), (Samples{{1, 1}, {2, 2}, {2.5, 9}, {3, 3}, {4, 4}}));
    moved = {-1, 8};
    EXPECT_EQ(spline->setSample(moved.data(), 3), 0u);  // downward
    EXPECT_EQ(contents(*spline), (Samples{{-1, 8}, {1, 1}, {2, 2}, {2.5, 9}, {4, 4}}));
    moved = {2, 7};
    // The abscissa stays at 2 between 1 and 2.5, so the sample keeps its index and only its value
    // changes.
    EXPECT_EQ(spline->setSample(moved.data(), 2), 2u);  // a new value in place
    spline->removeSampleAt(0);
    // 100 is larger than the other abscissas, so a sorted insertion would put it last. With an
    // explicit index, the caller answers for the order.
    std::vector<double> inserted = {100, 0};
    spline->addSample(inserted.data(), 0);  // addSample:at: does not reorder
    EXPECT_EQ(contents(*spline), (Samples{{100, 0}, {1, 1}, {2, 7}, {2.5, 9}, {4, 4}}));
}

TEST(QVSpline, EveryKindHoldsItsEndValues) {
    const Samples samples = {{0, 0.25}, {0.3, 0.5}, {0.6, 0.6}, {1, 0.75}};
    // The trigonometric weights use π to ten digits, so its ends are off by about 1e-10.
    for (auto& spline : everyKind(samples)) {
        EXPECT_NEAR(valueAt(*spline, -5), 0.25, 1e-9) << spline->className();
        EXPECT_NEAR(valueAt(*spline, 0), 0.25, 1e-9) << spline->className();
        EXPECT_NEAR(valueAt(*spline, 1), 0.75, 1e-9) << spline->className();
        EXPECT_NEAR(valueAt(*spline, 7), 0.75, 1e-9) << spline->className();
        // The abscissa passed in must come back unchanged, even from the constant kind, which
        // takes its value from a neighbouring sample.
        double inside[2] = {0.45, 0};
        spline->getVector(inside);
        EXPECT_EQ(inside[0], 0.45) << spline->className();
    }
}

TEST(QVSpline, EmptySplinesGiveZeroValues) {
    // The one sample is there only to set three dimensions and is removed at once. The sevens are
    // stale values that both forms of getVector must clear to 0.
    for (auto& spline : everyKind({{0, 0, 0}})) {
        spline->removeSampleAt(0);
        double v[3] = {0.5, 7, 7};
        spline->getVector(v);
        EXPECT_EQ(v[0], 0.5);
        EXPECT_EQ(v[1], 0.0);
        EXPECT_EQ(v[2], 0.0);
        v[1] = v[2] = 7;
        spline->getVector(v, 1.0);
        EXPECT_EQ(v[1], 0.0);
        // 0 is also the answer when there is no sample, so a caller has to check the count before
        // using it as an index.
        EXPECT_EQ(spline->closestSampleTo(v), 0u);
    }
}

TEST(QVSpline, CatmullRomReproducesAStraightLine) {
    // The Levels tool's default marks; the uneven version shows the tangents are scaled.
    const Samples even = {{0, 0}, {0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}, {1, 1}};
    const Samples uneven = {{0, 0}, {0.1, 0.1}, {0.5, 0.5}, {0.6, 0.6}, {1, 1}};
    for (const Samples& samples : {even, uneven}) {
        auto spline = splineThrough<QVCatmullRomSpline>(samples);
        for (int i = 0; i <= 256; ++i) EXPECT_NEAR(valueAt(*spline, i / 256.0), i / 256.0, 1e-12);
    }
    // Two samples leave no interior neighbours for the tangents, and the curve must still be the
    // straight line from (1, 3) to (3, −1), with slope −2.
    auto two = splineThrough<QVCatmullRomSpline>({{1, 3}, {3, -1}});
    for (double x = 1; x <= 3; x += 0.25) EXPECT_NEAR(valueAt(*two, x), 3 - 2 * (x - 1), 1e-12);
}

TEST(QVSpline, CatmullRomIsSmoothAcrossUnevenSamples) {
    auto spline = splineThrough<QVCatmullRomSpline>({{0, 0}, {0.2, 0.5}, {0.3, 0.4}, {1, 1}, {1.1, 0}});
    for (unsigned i = 0; i < spline->count(); ++i) {
        double s[2];
        spline->getSample(s, i);
        EXPECT_NEAR(valueAt(*spline, s[0]), s[1], 1e-12);
    }
    // Slopes either side of the interior samples agree: (y_{i+1} − y_{i−1}) / (x_{i+1} − x_{i−1}).
    const double h = 1e-7;
    // At 0.2 the neighbours are (0, 0) and (0.3, 0.4), so the slope is 0.4 / 0.3. At 1.0 they are
    // (0.3, 0.4) and (1.1, 0), giving −0.4 / 0.8.
    struct Joint {
        double x, slope;
    } joints[] = {{0.2, 0.4 / 0.3}, {0.3, 0.5 / 0.8}, {1.0, -0.4 / 0.8}};
    for (const Joint& joint : joints) {
        // One-sided differences keep the two segments apart. A central difference would average
        // them and hide a kink.
        double left = (valueAt(*spline, joint.x) - valueAt(*spline, joint.x - h)) / h;
        double right = (valueAt(*spline, joint.x + h) - valueAt(*spline, joint.x)) / h;
        EXPECT_NEAR(left, joint.slope, 1e-5) << joint.x;
        EXPECT_NEAR(right, joint.slope, 1e-5) << joint.x;
    }
}

TEST(QVSpline, EvaluationBySampleIndex) {
    const Samples samples = {{0, 10}, {1, 20}, {3, 40}, {4, 30}};
    auto constant = splineThrough<QVConstantSpline>(samples);
    double v[2];
    // The index is rounded to the nearest sample with halves going up: 1.5 picks sample 2 and 2.5
    // picks sample 3, not the even one. Indices outside the range are held at the ends, and NaN
    // gives the first sample.
    struct Pick {
        double t;
        double abscissa;
    } picks[] = {{1.5, 3}, {1.49, 1}, {-3, 0}, {2.5, 4}, {99, 4}, {NAN, 0}};
    for (const Pick& pick : picks) {
        constant->getVector(v, pick.t);
        EXPECT_EQ(v[0], pick.abscissa) << pick.t;
    }

    auto linear = splineThrough<QVLinearSpline>(samples);
    // 1.5 lies halfway between (1, 20) and (3, 40), so both the abscissa and the value are
    // averaged.
    linear->getVector(v, 1.5);
    EXPECT_DOUBLE_EQ(v[0], 2);
    EXPECT_DOUBLE_EQ(v[1], 30);
    linear->getVector(v, 4);  // beyond the last index the last segment extends
    // The last segment falls by 10 per step, so one step past (4, 30) gives (5, 20).
    EXPECT_DOUBLE_EQ(v[0], 5);
    EXPECT_DOUBLE_EQ(v[1], 20);
    EXPECT_DOUBLE_EQ(valueAt(*linear, 2), 30);  // by abscissa: held inside the samples

    auto trig = splineThrough<QVTrigonometricSpline>(samples);
    // A whole index must land on its sample; the tolerance is wider because of the shortened π
    // mentioned above.
    for (unsigned i = 0; i < samples.size(); ++i) {
        trig->getVector(v, i);
        EXPECT_NEAR(v[1], samples[i][1], 1e-8) << i;
    }
    auto flat = splineThrough<QVTrigonometricSpline>({{0, 5}, {1, 5}, {2, 5}, {5, 5}});
    for (double t = 0; t <= 3; t += 0.1) {
        flat->getVector(v, t);
        EXPECT_NEAR(v[1], 5, 1e-12) << t;  // the weights sum to 1
    }
}

TEST(QVSpline, GammaFit) {
    auto two = splineThrough<QVGammaApproximation>({{0, 1}, {2, 5}});
    // Two samples leave nothing between the ends to fit, so the curve is a straight line: at 0.5
    // it is 1 + 4 · 0.5 / 2 = 2.
    EXPECT_EQ(two->gamma(), 1.0);
    EXPECT_DOUBLE_EQ(valueAt(*two, 0.5), 2);

    // The curve is x to the power 1 / gamma between the end samples, so one interior sample taken
    // from the curve for 2.2 must give back 2.2.
    auto fitted = splineThrough<QVGammaApproximation>({{0, 0}, {0.5, std::pow(0.5, 1 / 2.2)}, {1, 1}});
    EXPECT_NEAR(fitted->gamma(), 2.2, 1e-12);
    EXPECT_NEAR(valueAt(*fitted, 0.25), std::pow(0.25, 1 / 2.2), 1e-12);
    // A change of the samples refits.
    std::vector<double> moved = {0.5, std::pow(0.5, 1 / 1.8)};
    // gamma was already asked for above, so a stored result that survived the edit would still
    // read 2.2.
    fitted->setSample(moved.data(), 1);
    EXPECT_NEAR(fitted->gamma(), 1.8, 1e-12);

    // Nothing to fit: 0/0.
    auto atStart = splineThrough<QVGammaApproximation>({{0, 0}, {0, 0.5}, {1, 1}});
    EXPECT_TRUE(std::isnan(atStart->gamma()));
    // With one dimension there is an abscissa but no value to fit.
    auto noValues = QVConstantSpline::initDimension<QVGammaApproximation>(1);
    for (double x : {0.0, 0.5, 1.0}) noValues->addSample(&x);
    EXPECT_TRUE(std::isnan(noValues->gamma()));
}

TEST(QVSpline, ClosestSampleTiesGoLow) {
    auto spline = splineThrough<QVConstantSpline>({{0, 0}, {2, 0}, {2, 2}});
    // The probe is exactly 1 away from both the first and the second sample.
    double probe[2] = {1, 0};
    EXPECT_EQ(spline->closestSampleTo(probe), 0u);
    // Distance counts the values as well as the abscissa. The last two samples share abscissa 2,
    // and the value 1.5 decides for (2, 2).
    double near[2] = {2, 1.5};
    EXPECT_EQ(spline->closestSampleTo(near), 2u);
}

TEST(QVSpline, ParameterDictionaryRoundTrip) {
    auto spline = splineThrough<QVCatmullRomSpline>({{0, 0.1234567}, {0.5, 0.25}, {1, 1}});
    // Coordinates are keyed from 1 and written with six decimals, so 0.1234567 becomes 0.123457.
    PropertyList dictionary = spline->parameterDictionary();
    EXPECT_EQ(dictionary.objectForKey("SplineClass")->stringValue(), "QVCatmullRomSpline");
    EXPECT_EQ(dictionary.objectForKey("Dimension")->stringValue(), "2");
    EXPECT_EQ(dictionary.objectForKey("Coordinate1")->stringValue(), "0.000000 0.123457");
    EXPECT_EQ(dictionary.objectForKey("Coordinate3")->stringValue(), "1.000000 1.000000");
    EXPECT_EQ(dictionary.objectForKey("Coordinate4"), nullptr);

    // The samples are given out of order and are sorted as they are added, so original and copy
    // can be compared index by index. The tolerance of 5e-7 is half the last decimal written.
    for (auto& original : everyKind({{0.7, 1, 2}, {0.1, 3, 4}, {0.4, -5, 6.0000004}})) {
        auto copy = QVConstantSpline::splineFromParameterDictionary(original->parameterDictionary());
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->className(), original->className());
        Samples a = contents(*original), b = contents(*copy);
        ASSERT_EQ(b.size(), a.size());
        for (size_t i = 0; i < a.size(); ++i)
            for (size_t j = 0; j < 3; ++j) EXPECT_NEAR(b[i][j], a[i][j], 5e-7);
    }
}

TEST(QVSpline, ParameterDictionaryReading) {
    // Keys out of order, a bad number, a gap that ends the list.
    PropertyList dictionary = PropertyList::dictionaryOf({
        {"SplineClass", "QVLinearSpline"},
        {"Dimension", "3"},
        {"Coordinate2", "0.5 x 9"},
        {"Coordinate1", "  1 2 3 junk"},
        {"Coordinate3", "0.25 1"},
        {"Coordinate5", "9 9 9"},
    });
    auto spline = QVConstantSpline::splineFromParameterDictionary(dictionary);
    ASSERT_NE(spline, nullptr);
    // "0.5 x 9" stops at the x and the rest stays 0, the missing third number of "0.25 1" reads as
    // 0, and words after the last number are ignored. Coordinate4 is absent, so Coordinate5 is not
    // reached. The result is then ordered by abscissa.
    EXPECT_EQ(contents(*spline), (Samples{{0.25, 1, 0}, {0.5, 0, 0}, {1, 2, 3}}));

    // An unknown or absent class name gives a null pointer, unlike a bad dimension, which fails an
    // assertion below.
    dictionary.setObject("QVNoSuchSpline", "SplineClass");
    EXPECT_EQ(QVConstantSpline::splineFromParameterDictionary(dictionary), nullptr);
    dictionary.removeObjectForKey("SplineClass");
    EXPECT_EQ(QVConstantSpline::splineFromParameterDictionary(dictionary), nullptr);

    // A null text means the key is left out, which must fail in the same way as a dimension of 0.
    struct BadDimension {
        const char* text;
        const char* failure;
    } bad[] = {{nullptr, "Number of dimensions must be positive"},
               {"0", "Number of dimensions must be positive"},
               {"-2", "Number of dimensions must be positive"},
               {"100000000", "Dimension out of range"}};
    for (const BadDimension& b : bad) {
        PropertyList d = PropertyList::dictionaryOf({{"SplineClass", "QVConstantSpline"}});
        if (b.text) d.setObject(b.text, "Dimension");
        EXPECT_EQ(failureOf([&] { QVConstantSpline::splineFromParameterDictionary(d); }), b.failure);
    }
}

TEST(QVSpline, ArchiveRoundTripIsExact) {
    // 1/3 and 1e-300 would be lost in six decimals, so they show that the archive keeps the
    // doubles themselves.
    auto gamma = splineThrough<QVGammaApproximation>({{0, 0}, {1.0 / 3, 1e-300}, {0.75, 0.5}, {1, 1}});
    const double fitted = gamma->gamma();
    Archiver archiver;
    gamma->encodeWithCoder(archiver);

    // The layout: dimension and count as unsigned ints, then one array of doubles.
    auto reader = Unarchiver::initForReadingWithData(archiver.archivedData());
    uint32_t dimension, count;
    std::vector<double> coordinates;
    // The values have to be read in the order they were written, since the reader moves forward
    // with each one.
    ASSERT_TRUE(reader->decodeUnsignedInt(&dimension));
    ASSERT_TRUE(reader->decodeUnsignedInt(&count));
    ASSERT_TRUE(reader->decodeArray(&coordinates));
    EXPECT_EQ(dimension, 2u);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(coordinates, (std::vector<double>{0, 0, 1.0 / 3, 1e-300, 0.75, 0.5, 1, 1}));

    // The first reader has used up its data, so decoding starts again with a new one.
    auto coder = Unarchiver::initForReadingWithData(archiver.archivedData());
    auto decoded = QVConstantSpline::initWithCoder<QVGammaApproximation>(*coder);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(contents(*decoded), contents(*gamma));
    EXPECT_EQ(decoded->gamma(), fitted);  // refitted on first use
}

TEST(QVSpline, BadArchivesDecodeToNothing) {
    // Writes the spline layout by hand, so that dimension, count and coordinates can be made to
    // disagree.
    auto archiveOf = [](uint32_t dimension, uint32_t count, std::vector<double> coordinates) {
        Archiver archiver;
        archiver.encodeUnsignedInt(dimension);
        archiver.encodeUnsignedInt(count);
        archiver.encodeArray(coordinates);
        return archiver.archivedData();
    };
    const Data bad[] = {
        archiveOf(0, 0, {}),                  // no dimension
        archiveOf(2, 3, {1, 2, 3, 4}),        // count and coordinates disagree
        archiveOf(65536, 65536, {}),          // the product wraps in 32 bits
        archiveOf(4294967295u, 0, {}),        // beyond the dimensions a dictionary may ask for
        archiveOf(1025, 0, {}),
    };
    for (const Data& data : bad) {
        auto coder = Unarchiver::initForReadingWithData(data);
        // The archive itself opens without trouble; the refusal has to come from the spline's own
        // checks.
        ASSERT_NE(coder, nullptr);
        EXPECT_EQ(QVConstantSpline::initWithCoder(*coder), nullptr);
    }
    // 1024 is the largest dimension accepted, and 1025 in the list above is the first one refused.
    auto coder1024 = Unarchiver::initForReadingWithData(archiveOf(1024, 0, {}));
    auto widest = QVConstantSpline::initWithCoder(*coder1024);
    ASSERT_NE(widest, nullptr);
    EXPECT_EQ(widest->dimension(), 1024u);
    Data cut = archiveOf(1, 2, {1, 2});
    // Cutting three bytes leaves the last double incomplete, so dimension and count still read but
    // the array does not.
    cut.resize(cut.size() - 3);
    auto coder = Unarchiver::initForReadingWithData(cut);
    EXPECT_EQ(QVConstantSpline::initWithCoder(*coder), nullptr);
}

TEST(QVSpline, AssertionsNameTheFailureAndChangeNothing) {
    auto spline = splineThrough<QVLinearSpline>({{0, 1}, {1, 2}});
    double v[2] = {5, 5};
    // The spline holds two samples, so 2 is already past the end for reading, setting and
    // removing. The last row uses a spline built without a dimension, which has to be refused
    // before any coordinate is copied.
    const struct {
        std::function<void()> action;
        const char* failure;
    } cases[] = {
        {[&] { spline->addSample(v, 3); }, "Index out of range"},
        {[&] { spline->setSample(v, 2); }, "Index out of range"},
        {[&] { spline->getSample(v, 2); }, "Index out of range"},
        {[&] { spline->removeSampleAt(2); }, "Index out of range"},
        {[] { QVConstantSpline::initDimension<QVCatmullRomSpline>(0); }, "Number of dimensions must be positive"},
        {[&] { QVConstantSpline().addSample(v); }, "Number of dimensions must be positive"},
    };
    for (const auto& c : cases) EXPECT_EQ(failureOf(c.action), c.failure);
    // The checks must run before any change, or a refused call would leave the samples half
    // edited.
    EXPECT_EQ(contents(*spline), (Samples{{0, 1}, {1, 2}}));
    LogCapture log;
    try {
        spline->removeSampleAt(7);
        // Reached only if nothing was thrown.
        ADD_FAILURE();
    } catch (const InternalInconsistencyException& e) {
        EXPECT_EQ(e.method(), "removeSampleAt:");
        // The file name reported is that of the base class, so the object text is what tells which
        // kind of spline failed.
        EXPECT_NE(e.object().find("QVLinearSpline"), std::string::npos);
    }
}

}  // namespace
