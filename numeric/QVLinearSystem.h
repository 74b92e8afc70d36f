#pragma once

// Solvers of linear systems on row-major matrices of doubles with n + k columns: n columns of
// the system and k right-hand sides. On success the right-hand-side columns of rows 0 … n−1
// hold the solution; the other cells are left as scratch.

// Gauss-Jordan elimination with partial pivoting; false when a pivot is below 1e-20 in size
// or not a number.
bool QVGaussJordan(double* matrix, unsigned n, unsigned k);

// Least squares over rows × (n + k) data through the normal equations, built in result
// (n × (n + k)) and solved there.
bool QVGaussApproximation(const double* data, double* result, unsigned n, unsigned k, unsigned rows);

// Least squares through Givens rotations, in place on rows × (n + k); false when a diagonal
// element ends exactly 0 or there are fewer rows than unknowns.
bool QVGivensRotation(double* matrix, unsigned n, unsigned k, unsigned rows);
