/*
 * Builds an lcms2 transform from a picture's RGB profile to a screen's and runs it over rows of
 * pixels on a thread pool. The factory rules out the pairs that need no conversion or allow none
 * and returns nullptr for them, so the caller draws the pixels as they are. Profiles are open only
 * while the transform is built; the finished object owns just the transform and deletes it.
 */
#include "platform/view/DisplayTransform.h"

#include <cstring>

#include <lcms2.h>

#include "platform/foundation/ThreadPool.h"

namespace {

// An lcms2 profile that closes itself.
struct Profile {
    // Null for empty bytes or bytes lcms2 cannot open; isRGB() tests for that, so it has to be
    // asked before isSRGB(), which does not.
    cmsHPROFILE handle;
    explicit Profile(cmsHPROFILE h) : handle(h) {}
    explicit Profile(const Data& bytes)
        : handle(bytes.empty() ? nullptr : cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()))) {}
    ~Profile() {
        if (handle) cmsCloseProfile(handle);
    }
    // A copy would close the same handle a second time.
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    bool isRGB() const { return handle && cmsGetColorSpace(handle) == cmsSigRgbData; }
    bool isDisplayable() const {
        if (!isRGB()) return false;
        const cmsProfileClassSignature kind = cmsGetDeviceClass(handle);
        // Output (printer) profiles and device links are turned down here even when their colour
        // space is RGB.
        return (kind == cmsSigDisplayClass || kind == cmsSigInputClass || kind == cmsSigColorSpaceClass);
    }
    // sRGB by the name it gives itself, as every sRGB profile does.
    bool isSRGB() const {
        char description[256] = "";
        cmsGetProfileInfoASCII(handle, cmsInfoDescription, "en", "US", description, sizeof description);
        return std::strstr(description, "sRGB") != nullptr;
    }
};

}  // namespace

DisplayTransform::~DisplayTransform() { cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_)); }

bool DisplayTransform::isDisplayProfile(const Data& profile) { return Profile(profile).isDisplayable(); }

std::shared_ptr<const DisplayTransform> DisplayTransform::initWithProfiles(const Data& pictureProfile,
                                                                           const Data& screenProfile) {
    const Profile picture(pictureProfile);
    // The order matters: isRGB() fails on a null handle and so keeps isSRGB() from being called
    // with one.
    if (!picture.isRGB() || picture.isSRGB() || pictureProfile == screenProfile) return nullptr;
    const Profile given(screenProfile);
    // The sRGB profile is created only when the given one cannot serve. Both objects last until
    // the return, so output stays open while the transform is made.
    const Profile screen(given.isDisplayable() ? nullptr : cmsCreate_sRGBProfile());
    cmsHPROFILE output = given.isDisplayable() ? given.handle : screen.handle;
    // Without lcms2's one-pixel cache, one transform serves every thread at once.
    cmsHTRANSFORM transform = cmsCreateTransform(picture.handle, TYPE_RGB_8, output, TYPE_RGB_8,
                                                 INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (!transform) return nullptr;
    // The constructor is private, which puts it out of reach of std::make_shared.
    return std::shared_ptr<const DisplayTransform>(new DisplayTransform(transform));
}

void DisplayTransform::apply(const uint8_t* in, int inBytesPerRow, uint8_t* out, int outBytesPerRow,
                             int width, int height) const {
    // A negative size would become a huge count in the unsigned casts below.
    if (width <= 0 || height <= 0) return;
    auto transform = static_cast<cmsHTRANSFORM>(transform_);
    ThreadPool pool;
    pool.forEachRange(height, [&](int, int first, int end) {
        // Each task converts rows first to end - 1, starting at its own offset: with 3072 bytes
        // per row, row 100 begins at byte 307200. The last two arguments are plane strides, which
        // interleaved RGB does not use.
        cmsDoTransformLineStride(transform, in + size_t(first) * inBytesPerRow, out + size_t(first) * outBytesPerRow,
                                 cmsUInt32Number(width), cmsUInt32Number(end - first),
                                 cmsUInt32Number(inBytesPerRow), cmsUInt32Number(outBytesPerRow), 0, 0);
    });
}
