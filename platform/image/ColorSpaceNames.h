/*
 * Defines the colour space names as inline constants, so the whole program shares one object per
 * name; Color relies on that by comparing addresses, while the bitmap layout check compares the
 * text.
 */
#pragma once

#include <string>

// The platform's named colour spaces, as bitmaps report them.
inline const std::string NSCalibratedWhiteColorSpace = "NSCalibratedWhiteColorSpace";
inline const std::string NSDeviceWhiteColorSpace = "NSDeviceWhiteColorSpace";
inline const std::string NSCalibratedBlackColorSpace = "NSCalibratedBlackColorSpace";
inline const std::string NSDeviceBlackColorSpace = "NSDeviceBlackColorSpace";
inline const std::string NSCalibratedRGBColorSpace = "NSCalibratedRGBColorSpace";
inline const std::string NSDeviceRGBColorSpace = "NSDeviceRGBColorSpace";
inline const std::string NSDeviceCMYKColorSpace = "NSDeviceCMYKColorSpace";
