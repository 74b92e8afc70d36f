#pragma once

#include "platform/foundation/Data.h"

#include <string>

class BitmapImageRep;
class QVNullEncodeFilter;

// The main file of a Desktop Color Separation set: an EPS file that names the four process
// colours and their plate files (baseName.C, .M, .Y, .K, not written here) and carries the
// picture as an ASCII85 composite for display and proofing.

void buildDCSHeader(const BitmapImageRep& bitmap, QVNullEncodeFilter& sink, const std::string& baseName);
Data writeMainDCSNamed(const BitmapImageRep& bitmap, const std::string& baseName);
