/*
 * Checks scattered-data interpolation and the linear solvers. Samples pair an input vector with an
 * output vector; solving a matrix built from them gives weights, and mapInput combines those
 * weights with the distances to the samples. The matrix can be built explicitly or is solved by
 * the first mapping that needs it, and changing a sample makes the next mapping solve again. When
 * the system is singular, the build answers false and mapInput leaves the caller's output as it
 * was. The solver tests use row-major matrices whose right-hand sides stand in extra columns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "numeric/QVExponentialInterpolation.h"
#include "numeric/QVGaussInterpolation.h"
#include "numeric/QVHardyInterpolation.h"
#include "numeric/QVLinearSystem.h"
#include "numeric/QVMinimumCurvatureInterpolation.h"
#include "platform/foundation/InternalInconsistencyException.h"
#include "platform/foundation/Log.h"

namespace {

// The description of the assertion the action fails, which is also logged.
std::string failureOf(const std::function<void()>& action) {
    // The capture has to exist before the action runs, or the logged message would be missed.
    LogCapture log;
    try {
        action();
    } catch (const InternalInconsistencyException& e) {
        // The reported name is that of the base class, even when the action was started on a Hardy
        // or Gauss interpolation.
        EXPECT_EQ(e.file(), "QVMinimumCurvatureInterpolation");
        EXPECT_TRUE(log.contains(e.what()));
        return e.description();
    }
    return "no failure";
}

// Two-dimensional inputs to two outputs, scattered irregularly.
void addSamples(QVMinimumCurvatureInterpolation& interpolation) {
    // Each row holds two inputs followed by two outputs, so s + 2 below points at the outputs.
    const double samples[][4] = {
        {0, 0, 1, -1}, {1, 0, 2, 0.5}, {0, 1, 3, 2}, {1, 1, -1, 1}, {0.3, 0.6, 0.5, 4}, {2, 0.5, 0, 0},
    };
    for (const auto& s : samples) interpolation.addInput(s, s + 2);
}

TEST(QVInterpolation, EveryKindPassesThroughItsSamples) {
    std::vector<std::shared_ptr<QVMinimumCurvatureInterpolation>> kinds = {
        QVMinimumCurvatureInterpolation::initInputDimension(2, 2),
        QVHardyInterpolation::initInputDimension(2, 2),
        QVGaussInterpolation::initInputDimension(2, 2),
        QVExponentialInterpolation::initInputDimension(2, 2),
    };
    // The first kind is the plain base class and has no rho, so the cast is valid only from index
    // 1 on. With rho left at 0 the Gauss kind could not be solved at all.
    for (size_t kind = 1; kind < kinds.size(); ++kind)
        static_cast<QVHardyInterpolation&>(*kinds[kind]).setRho(0.5);
    for (auto& interpolation : kinds) {
        addSamples(*interpolation);
        ASSERT_TRUE(interpolation->buildMatrix());
        for (unsigned i = 0; i < interpolation->count(); ++i) {
            double in[2], out[2], mapped[2];
            // The sample is read back from the interpolation, so input and expected output come
            // from the same index even if the samples were stored in another order.
            interpolation->getInput(in, out, i);
            interpolation->mapInput(in, mapped);
            EXPECT_NEAR(mapped[0], out[0], 1e-9);
            EXPECT_NEAR(mapped[1], out[1], 1e-9);
        }
    }
}

TEST(QVInterpolation, HardyBetweenTwoSamplesIsSmooth) {
    auto hardy = QVHardyInterpolation::initInputDimension(1, 1);
    EXPECT_EQ(hardy->setRho(1.0), 0.0);
    const double zero = 0, one = 1;
    hardy->addInput(&zero, &zero);
    hardy->addInput(&one, &one);
    // Starting below 0 lets the first value pass even if rounding puts it slightly under 0.
    double previous = -1;
    for (double x = 0; x <= 1.0001; x += 0.125) {
        double y;
        hardy->mapInput(&x, &y);
        EXPECT_GT(y, previous);  // rises monotonically from 0 to 1
        previous = y;
    }
    // With rho 1 the basis is √(d² + 1), which is 1 at a sample and √2 at the other one. The
    // weights solve a + √2·b = 0 and √2·a + b = 1, giving a = √2 and b = −1. At 0.5 both distances
    // give √1.25, so y is about 0.463.
    double x = 0.5, y;
    hardy->mapInput(&x, &y);
    // Weights solved by hand: √2 and −1, so y(0.5) = (√2 − 1)·√1.25. No polynomial part: not 0.5.
    EXPECT_NEAR(y, (std::sqrt(2.0) - 1) * std::sqrt(1.25), 1e-12);
    x = 1;
    hardy->mapInput(&x, &y);
    EXPECT_NEAR(y, 1, 1e-12);
}

TEST(QVInterpolation, SingularSystemsLeaveTheOutputUntouched) {
    const double zero = 0, one = 1, two = 2;
    // 42 marks the output as untouched and is carried through the three failing cases below.
    double out = 42;

    auto single = QVMinimumCurvatureInterpolation::initInputDimension(1, 1);
    single->addInput(&one, &two);  // φ(x, x) = 0: the only pivot is 0
    EXPECT_FALSE(single->buildMatrix());
    single->mapInput(&one, &out);
    EXPECT_EQ(out, 42);

    auto gauss = QVGaussInterpolation::initInputDimension(1, 1);  // rho 0: φ(x, x) is 0/0
    gauss->addInput(&zero, &one);
    gauss->addInput(&one, &two);
    EXPECT_FALSE(gauss->buildMatrix());
    gauss->mapInput(&zero, &out);
    EXPECT_EQ(out, 42);

    auto twice = QVHardyInterpolation::initInputDimension(1, 1);
    twice->setRho(1);
    // Two equal inputs give two equal matrix rows, which cannot be satisfied with outputs 1 and 2.
    twice->addInput(&one, &one);
    twice->addInput(&one, &two);  // the same input twice
    EXPECT_FALSE(twice->buildMatrixIfNeeded());
    // A change of the samples makes the next mapping solve again.
    twice->setInput(&zero, &one, 0);
    twice->mapInput(&one, &out);
    EXPECT_NEAR(out, 2, 1e-12);
    // The mapping has already solved the system, and asking again must still report success.
    EXPECT_TRUE(twice->buildMatrixIfNeeded());
}

TEST(QVInterpolation, SampleEditingAndItsAssertions) {
    auto interpolation = QVHardyInterpolation::initInputDimension(1, 1);
    interpolation->setRho(1);
    for (double x : {0.0, 1.0, 2.0}) {
        double y = x * x;
        interpolation->addInput(&x, &y);
    }
    double in, out;
    // Index 1 is valid, but three samples from there would run past the count of 3. The next line
    // shows that an index equal to the count is refused even when nothing is to be removed.
    EXPECT_EQ(failureOf([&] { interpolation->removeSamplesAt(1, 3); }), "Count out of range");
    EXPECT_EQ(failureOf([&] { interpolation->removeSamplesAt(3, 0); }), "Index out of range");
    EXPECT_EQ(failureOf([&] { interpolation->getInput(&in, &out, 3); }), "Index out of range");
    EXPECT_EQ(failureOf([&] { interpolation->setInput(&in, &out, 3); }), "Index out of range");
    EXPECT_EQ(failureOf([] { QVGaussInterpolation::initInputDimension(0, 1); }),
              "Number of dimensions must be positive");
    EXPECT_EQ(failureOf([] { QVMinimumCurvatureInterpolation::initInputDimension(1, 0); }),
              "Number of dimensions must be positive");
    EXPECT_EQ(interpolation->count(), 3u);

    // Removing the first two leaves the sample (2, 4), which moves down to index 0.
    interpolation->removeSamplesAt(0, 2);
    ASSERT_EQ(interpolation->count(), 1u);
    interpolation->getInput(&in, &out, 0);
    EXPECT_EQ(in, 2);
    EXPECT_EQ(out, 4);
    double x = 7;
    interpolation->mapInput(&x, &out);  // one sample: a constant-ish multiquadric fit
    // The only weight is 4 / √(0 + 1), and the input 7 lies 5 away from the sample, so the result
    // is 4·√26, about 20.4.
    double expected = 4 * std::sqrt(25 + 1) / std::sqrt(0 + 1);
    EXPECT_NEAR(out, expected, 1e-12);
}

// The solver works in place: the right-hand columns hold the solutions afterwards.
TEST(QVLinearSystem, GaussJordanSolves) {
    double single[] = {2, 4};
    ASSERT_TRUE(QVGaussJordan(single, 1, 1));
    EXPECT_EQ(single[1], 2);

    // Needs a row swap (zero on the first diagonal), two right-hand sides.
    double a[] = {
        0, 2, 1, /**/ 7, 1,
        1, 1, 1, /**/ 6, 0,
        2, 1, 3, /**/ 13, 2,
    };
    ASSERT_TRUE(QVGaussJordan(a, 3, 2));
    // The first right-hand side has the solution (1, 2, 3); the second is checked by substitution.
    const double first[] = {a[3], a[8], a[13]};
    EXPECT_NEAR(first[0], 1, 1e-12);
    EXPECT_NEAR(first[1], 2, 1e-12);
    EXPECT_NEAR(first[2], 3, 1e-12);
    const double second[] = {a[4], a[9], a[14]};
    EXPECT_NEAR(0 * second[0] + 2 * second[1] + 1 * second[2], 1, 1e-12);
    EXPECT_NEAR(1 * second[0] + 1 * second[1] + 1 * second[2], 0, 1e-12);
    EXPECT_NEAR(2 * second[0] + 1 * second[1] + 3 * second[2], 2, 1e-12);

    // The second row is twice the first, right-hand side included. There are endless solutions,
    // and without a single one the solver must still answer false.
    double singular[] = {1, 2, 3, 2, 4, 6};
    EXPECT_FALSE(QVGaussJordan(singular, 2, 1));
}

TEST(QVLinearSystem, LeastSquaresAgreeOnAnOverdeterminedLine) {
    // Fit y = a + b·t to five points: rows [1, t, y].
    const double t[] = {0, 1, 2, 3, 4}, y[] = {1.1, 2.9, 5.2, 7.1, 8.8};
    std::vector<double> data;
    for (int r = 0; r < 5; ++r) data.insert(data.end(), {1.0, t[r], y[r]});
    // Closed form of the regression line.
    double st = 0, sy = 0, stt = 0, sty = 0;
    for (int r = 0; r < 5; ++r) st += t[r], sy += y[r], stt += t[r] * t[r], sty += t[r] * y[r];
    const double b = (5 * sty - st * sy) / (5 * stt - st * st), a0 = (sy - b * st) / 5;

    // The normal equations have two rows of two coefficients and one right-hand side, so the
    // solutions end up at indices 2 and 5.
    std::vector<double> normal(2 * 3);
    ASSERT_TRUE(QVGaussApproximation(data.data(), normal.data(), 2, 1, 5));
    EXPECT_NEAR(normal[2], a0, 1e-12);
    EXPECT_NEAR(normal[5], b, 1e-12);

    // The rotations work on the rows themselves, so they get a copy; the solution is read from the
    // first two rows.
    std::vector<double> rotated = data;
    ASSERT_TRUE(QVGivensRotation(rotated.data(), 2, 1, 5));
    EXPECT_NEAR(rotated[2], a0, 1e-12);
    EXPECT_NEAR(rotated[5], b, 1e-12);

    // A column of zeros cannot be solved; nor can fewer rows than unknowns.
    std::vector<double> degenerate = {1, 0, 1, 1, 0, 2};
    EXPECT_FALSE(QVGivensRotation(degenerate.data(), 2, 1, 2));
    std::vector<double> short_ = {1, 2, 3};
    EXPECT_FALSE(QVGivensRotation(short_.data(), 2, 1, 1));
    // Rows of very different scale still rotate cleanly.
    std::vector<double> scaled = {1e200, 1e200, 1, 1e-200};
    // Squaring 1e200 directly would overflow to infinity, so the rotation has to be formed from a
    // ratio or in some other scaled way.
    ASSERT_TRUE(QVGivensRotation(scaled.data(), 1, 1, 2));
    EXPECT_NEAR(scaled[1], 1.0, 1e-12);
}

}  // namespace
