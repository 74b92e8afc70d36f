// Evaluation costs of the numerical toolkit: a parsed formula per sample, a Levels-style
// 256-entry table from a Catmull-Rom spline, and one radial-basis mapping.
#include <benchmark/benchmark.h>

#include <vector>

#include "numeric/QVCatmullRomSpline.h"
#include "numeric/QVFunctionParser.h"
#include "numeric/QVHardyInterpolation.h"

namespace {

void BM_FormulaPerSample(benchmark::State& state) {
    QVFunctionParser parser;
    parser.setVariableNames({"x", "y"});
    parser.setFunctionString("sin(x * 360) * exp(-y) + max(x, y) ^ 2 - abs(-x) % 0.3");
    double values[2] = {0.25, 0.5};
    for (auto _ : state) {
        // x moves by a millionth per pass, so each evaluation gets a new argument and an earlier
        // result cannot stand in for it.
        values[0] += 1e-6;
        benchmark::DoNotOptimize(parser.resultForVariableValues(values));
    }
}
BENCHMARK(BM_FormulaPerSample);

void BM_CatmullRomTable256(benchmark::State& state) {
    auto spline = QVConstantSpline::initDimension<QVCatmullRomSpline>(2);
    const double marks[][2] = {{0, 0}, {0.2, 0.3}, {0.5, 0.55}, {0.8, 0.9}, {1, 1}};
    for (const auto& m : marks) spline->addSample(m);
    std::vector<double> table(256);
    for (auto _ : state) {
        for (int i = 0; i < 256; ++i) {
            // getVector works in place: v[0] carries the position in and v[1] brings the curve's
            // value out. Dividing by 255 puts the last entry exactly on the mark at 1.
            double v[2] = {i / 255.0, 0};
            spline->getVector(v);
            table[i] = v[1];
        }
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_CatmullRomTable256);

void BM_HardyMap(benchmark::State& state) {
    auto hardy = QVHardyInterpolation::initInputDimension(2, 1);
    hardy->setRho(0.1);
    for (int i = 0; i < state.range(0); ++i) {
        // The two coordinates repeat after 101 and 97 samples, so the pair repeats only after 9797
        // and up to 256 samples are distinct points; a repeated one would give the matrix two
        // equal rows. i = 3 gives 10/101, 62/97 and the value 3.
        double in[2] = {(i * 37 % 101) / 101.0, (i * 53 % 97) / 97.0}, out = i % 7;
        hardy->addInput(in, &out);
    }
    // Has to follow the last addInput; it stays outside the loop, so only the mapping is timed.
    hardy->buildMatrix();
    double in[2] = {0.3, 0.6}, out;
    for (auto _ : state) {
        hardy->mapInput(in, &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_HardyMap)->Arg(16)->Arg(256);

}  // namespace
