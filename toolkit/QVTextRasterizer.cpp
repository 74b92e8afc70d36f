/*
 * Holds one process-wide pointer, null at first; replacing it deletes nothing.
 */
#include "toolkit/QVTextRasterizer.h"

namespace {
QVTextRasterizer* installed = nullptr;
}  // namespace

QVTextRasterizer* QVTextRasterizer::current() { return installed; }

void QVTextRasterizer::setCurrent(QVTextRasterizer* rasterizer) { installed = rasterizer; }
