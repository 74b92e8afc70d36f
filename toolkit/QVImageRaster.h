#pragma once

#include <memory>
#include <string>

#include "platform/view/Raster.h"

class BitmapImageRep;

// Pictures read from files as rasters ready for compositing (premultiplied RGBA). Grey and
// RGB pictures of every layout are accepted; nullptr for a file that cannot be read or holds
// another colour space.
std::shared_ptr<const Raster> QVRasterWithContentsOfFile(const std::string& path);
// The bitmap's pixels as a raster; nullptr for CMYK and unknown colour spaces.
std::shared_ptr<const Raster> QVRasterFromBitmap(const BitmapImageRep& bitmap);
// The resource "name.type" of the main bundle; nullptr when it is missing or unreadable.
std::shared_ptr<const Raster> QVRasterForResource(const std::string& name, const std::string& type);
