/*
 * Makes the context the current AppReq, then restores the previous one on destruction.
 */
#include "engine/HeadlessContext.h"

#include "engine/CompactBitmap.h"

HeadlessContext::HeadlessContext() : previous_(AppReq::current()) { AppReq::setCurrent(this); }

HeadlessContext::~HeadlessContext() { AppReq::setCurrent(previous_); }
