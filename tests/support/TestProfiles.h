#pragma once

// ICC profiles made with lcms2, as colour managers and cameras write them.
#include <lcms2.h>

#include "platform/foundation/Data.h"

inline Data savedProfile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Data bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// An RGB profile of D65 white, the primaries and one gamma for the three channels.
inline Data rgbProfile(const cmsCIExyYTRIPLE& primaries, double gamma) {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return savedProfile(profile);
}

// Adobe RGB's primaries and gamma 2.2; lcms2 names it "RGB built-in", not sRGB.
inline Data adobeLikeProfile() { return rgbProfile({{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}}, 2.2); }

inline Data sRGBProfile() { return savedProfile(cmsCreate_sRGBProfile()); }

// A screen's profile as a calibrator might write it: sRGB's primaries, gamma 1.8.
inline Data screenLikeProfile() { return rgbProfile({{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}}, 1.8); }
