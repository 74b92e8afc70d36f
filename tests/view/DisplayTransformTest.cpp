/*
 * Checks when a picture's colours need converting for a screen, and that the conversion matches
 * lcms2 byte for byte. Setting up from a picture and a screen profile gives null when there is
 * nothing to convert or the picture's profile is unsuitable. Otherwise apply converts rows of
 * 8-bit RGB, padded or not, into another buffer or in place. The expected bytes come from calling
 * lcms2 directly on the same pixels without padding.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/view/DisplayTransform.h"
#include "support/ScopedThreadCount.h"
#include "support/TestProfiles.h"

namespace {

Data greyProfile() {
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    // The profile has its own copy of the curve by now, so this one can go.
    cmsFreeToneCurve(gamma);
    return savedProfile(profile);
}

TEST(DisplayTransform, NothingIsConvertedWithoutAProfileOrWithAnSRGBOne) {
    const Data wide = adobeLikeProfile(), srgb = sRGBProfile(), garbage(400, 7);
    const struct {
        const char* name;
        // The temporaries bound to these references live as long as the table, because it is
        // filled by brace initialisation.
        const Data& picture;
        const Data& screen;
    } cases[] = {
        {"no profile", {}, {}},           {"no profile on a wide screen", {}, wide},
        {"sRGB", srgb, {}},               {"sRGB on a wide screen", srgb, wide},
        {"the screen's own", wide, wide}, {"a grey profile", greyProfile(), {}},
        {"not a profile", garbage, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayTransform::initWithProfiles(c.picture, c.screen), nullptr) << c.name;
    EXPECT_TRUE(DisplayTransform::isDisplayProfile(wide));
    EXPECT_FALSE(DisplayTransform::isDisplayProfile(greyProfile()));
    EXPECT_FALSE(DisplayTransform::isDisplayProfile(garbage));
}

// Every core converts its rows as lcms2 converts the whole frame at once, in place or not; a
// screen profile that cannot be used stands for sRGB.
TEST(DisplayTransform, ConvertsRowsOnEveryCoreAsLcms2DoesLeavingThePaddingAlone) {
    ScopedThreadCount threads(4);
    const Data wide = adobeLikeProfile();
    // A row has 3 * 97 = 291 bytes of pixels and 5 of padding, 296 in all, so mixing up the two
    // lengths shifts each further row by 5 bytes.
    const int width = 97, height = 61, padded = 3 * width + 5;
    Data frame(size_t(padded) * height, 0xee), packed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 3 * width; ++x) {
            frame[size_t(y) * padded + x] = uint8_t(x * 7 + y * 13);
            packed.push_back(frame[size_t(y) * padded + x]);
        }
    Data expected(packed.size());
    cmsHPROFILE in = cmsOpenProfileFromMem(wide.data(), cmsUInt32Number(wide.size()));
    cmsHPROFILE out = cmsCreate_sRGBProfile();
    // The intent and pixel formats must agree with those apply uses, since the results are
    // compared exactly.
    cmsHTRANSFORM reference = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    cmsDoTransform(reference, packed.data(), expected.data(), cmsUInt32Number(width * height));
    cmsDeleteTransform(reference);
    cmsCloseProfile(in);
    cmsCloseProfile(out);

    // An empty profile and 300 bytes that are no profile must both lead to the sRGB output of the
    // reference.
    for (const Data& screen : {Data(), Data(300, 1)}) {
        auto transform = DisplayTransform::initWithProfiles(wide, screen);
        ASSERT_TRUE(transform);
        Data converted(packed.size());
        transform->apply(frame.data(), padded, converted.data(), 3 * width, width, height);
        EXPECT_EQ(converted, expected);
        Data inPlace = frame;
        transform->apply(inPlace.data(), padded, inPlace.data(), padded, width, height);
        for (int y = 0; y < height; ++y) {
            // Row y starts at y * 291 in `expected` but at y * 296 in `inPlace`, so the rows are
            // compared one at a time.
            EXPECT_TRUE(std::equal(expected.begin() + y * 3 * width, expected.begin() + (y + 1) * 3 * width,
                                   inPlace.begin() + y * padded)) << "row " << y;
            EXPECT_TRUE(std::all_of(inPlace.begin() + y * padded + 3 * width, inPlace.begin() + (y + 1) * padded,
                                    [](uint8_t b) { return b == 0xee; })) << "padding of row " << y;
        }
    }
}

}  // namespace
