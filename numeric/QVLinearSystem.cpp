#include "numeric/QVLinearSystem.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Rows r = n−1 … 0 of an upper triangle: subtract the solved unknowns below from the
// right-hand sides, then divide by the diagonal when it is not already 1.
void backSubstitute(double* a, unsigned n, unsigned k, bool divide) {
    const size_t width = n + k;
    for (unsigned r = n; r-- > 0;) {
        double* row = a + r * width;
        for (unsigned c = r + 1; c < n; ++c) {
            const double* solved = a + c * width + n;
            for (unsigned q = 0; q < k; ++q) row[n + q] -= row[c] * solved[q];
        }
        if (divide)
            for (unsigned q = 0; q < k; ++q) row[n + q] /= row[r];
    }
}

}  // namespace

bool QVGaussJordan(double* a, unsigned n, unsigned k) {
    const size_t width = n + k;
    for (unsigned i = 0; i < n; ++i) {
        unsigned pivotRow = i;
        for (unsigned r = i + 1; r < n; ++r)
            if (std::fabs(a[r * width + i]) > std::fabs(a[pivotRow * width + i])) pivotRow = r;
        const double pivot = a[pivotRow * width + i];
        // Written so that a NaN pivot (0/0 in a radial function) counts as singular too.
        if (!(std::fabs(pivot) >= 1e-20)) return false;

        double* top = a + i * width;
        double* other = a + pivotRow * width;
        for (size_t c = i; c < width; ++c) {
            double value = other[c];
            other[c] = top[c];
            top[c] = value / pivot;
        }
        for (unsigned r = i + 1; r < n; ++r) {
            double* row = a + r * width;
            const double g = row[i];
            for (size_t c = i + 1; c < width; ++c) row[c] -= g * top[c];
            row[i] = 0;
        }
    }
    backSubstitute(a, n, k, false);
    return true;
}

bool QVGaussApproximation(const double* data, double* result, unsigned n, unsigned k, unsigned rows) {
    const size_t width = n + k;
    for (unsigned i = 0; i < n; ++i) {
        for (size_t j = 0; j < width; ++j) {
            double sum = 0;
            for (unsigned r = 0; r < rows; ++r) sum += data[r * width + i] * data[r * width + j];
            result[i * width + j] = sum;
        }
    }
    return QVGaussJordan(result, n, k);
}

bool QVGivensRotation(double* a, unsigned n, unsigned k, unsigned rows) {
    if (rows < n) return false;  // fewer equations than unknowns: no triangle to solve
    const size_t width = n + k;
    for (unsigned i = 0; i < n; ++i) {
        double* top = a + i * width;
        for (unsigned j = i + 1; j < rows; ++j) {
            double* row = a + j * width;
            if (row[i] == 0) continue;
            const double t = top[i] / row[i];
            // hypot rather than sqrt(t² + 1): the same rotation, without overflow for huge t.
            const double s = 1.0 / std::hypot(t, 1.0);
            const double c = t * s;
            top[i] = c * top[i] + s * row[i];
            row[i] = 0;
            for (size_t l = i + 1; l < width; ++l) {
                const double upper = top[l], lower = row[l];
                top[l] = c * upper + s * lower;
                row[l] = c * lower - s * upper;
            }
        }
        if (top[i] == 0) return false;
    }
    backSubstitute(a, n, k, true);
    return true;
}
