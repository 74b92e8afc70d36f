/*
 * Hands bytes and the end of the stream to the successor unchanged, so it serves as a working
 * filter and as the default behaviour for subclasses.
 */
#include "export/QVNullEncodeFilter.h"

#include <utility>

std::shared_ptr<QVNullEncodeFilter> QVNullEncodeFilter::init() {
    return std::make_shared<QVNullEncodeFilter>();
}

QVNullEncodeFilter::~QVNullEncodeFilter() = default;

void QVNullEncodeFilter::setSuccessor(std::shared_ptr<QVNullEncodeFilter> successor) {
    successor_ = std::move(successor);
}

void QVNullEncodeFilter::processBytes(const uint8_t* bytes, int count) { forward(bytes, count); }

void QVNullEncodeFilter::endOfStream() { forwardEnd(); }
