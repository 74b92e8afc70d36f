// The screen's colour profile as a colour manager sets it on the X root window, and a picture
// with a wide-gamut profile shown in that screen's colours.
#include "DesktopFixture.h"

#include <memory>
#include <xcb/xcb.h>

#include "engine/CompactBitmap.h"
#include "platform/foundation/Data.h"
#include "support/PhotoFixtures.h"

namespace {

class ColourManagedDesktop : public DesktopFixture {};

// Puts the profile on the root window as _ICC_PROFILE; the connection stays open, so that the
// server keeps the property while the test runs.
std::shared_ptr<xcb_connection_t> setScreenProfile(const std::string& display, const Data& profile) {
    std::shared_ptr<xcb_connection_t> connection(xcb_connect(display.c_str(), nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return nullptr;
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection.get(), xcb_intern_atom(connection.get(), 0, 12, "_ICC_PROFILE"), nullptr);
    if (!atom) return nullptr;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    xcb_generic_error_t* error = xcb_request_check(
        connection.get(), xcb_change_property_checked(connection.get(), XCB_PROP_MODE_REPLACE, root, atom->atom,
                                                      XCB_ATOM_CARDINAL, 8, uint32_t(profile.size()), profile.data()));
    std::free(atom);
    const bool set = error == nullptr;
    std::free(error);
    return set ? connection : nullptr;
}

}  // namespace

TEST_F(ColourManagedDesktop, AWideGamutPictureIsShownInTheScreensColours) {
    auto picture = CompactBitmap::initWithPixelSize(160, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            uint8_t* p = picture->bitmapData() + y * picture->bytesPerRow() + 3 * x;
            p[0] = uint8_t(x * 255 / 159), p[1] = uint8_t(40 + y * 2 - x % 7), p[2] = uint8_t((x * 3 + y * 5) % 251);
        }
    const std::string plain = writePicture("plain.tiff", *picture);
    Data bytes;
    ASSERT_TRUE(readFileContents(plain, &bytes));
    const std::string wide = (work / "wide.tiff").string(), screenFile = (work / "screen.icc").string();
    const Data screen = screenLikeProfile();
    ASSERT_TRUE(writeFileAtomically(wide, taggedPhoto(bytes, {}, adobeLikeProfile())));
    ASSERT_TRUE(writeFileAtomically(screenFile, screen));

    step("the screen's profile is set on the root window");
    const auto connection = setScreenProfile(x.display(), screen);
    ASSERT_TRUE(connection);

    step("the window shows the picture as preview --display-profile converts it for that screen");
    const std::vector<std::string> shown{"--tool", "Brightness", "--size", "160x120"};
    std::vector<std::string> converted = shown;
    converted.insert(converted.end(), {"--display-profile", screenFile});
    const Screenshot expected = preview(converted, wide);
    // The conversion changes what is shown, and not as it would for a screen without a profile.
    ASSERT_FALSE(expected == preview(shown, wide));
    std::vector<std::string> toSRGB = shown;
    toSRGB.insert(toSRGB.end(), {"--display-profile", "srgb"});
    ASSERT_FALSE(expected == preview(toSRGB, wide));
    launch({wide});
    const unsigned long window = x.waitForWindow("^wide\\.tiff", std::chrono::seconds(30));
    ASSERT_NE(window, 0u) << "no window titled wide.tiff";
    ASSERT_TRUE(x.moveWindow(window, 600, 450));
    EXPECT_TRUE(waitForPicture(expected));
}
