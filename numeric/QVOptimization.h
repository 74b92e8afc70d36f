#pragma once

// Minimisers of a function of one real variable from a bracketing triple: bx lies between ax
// and cx, and f(bx) is below f(ax) and f(cx). tol is the fractional precision of the abscissa.
// Both answer the abscissa of the minimum found, the best so far when the 96 iterations run out.

using QVOptimizationFunction = double (*)(double x, void* userData);

// Golden-section search; takes the triple in the order given.
double QVGoldenSectionOptimization(double ax, double bx, double cx, QVOptimizationFunction f,
                                   void* userData, double tol);

// Brent's method: parabolic steps with a golden-section fallback; orders the bracket itself.
double QVBrentOptimization(double ax, double bx, double cx, QVOptimizationFunction f, void* userData,
                           double tol);
