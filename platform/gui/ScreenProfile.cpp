/*
 * Fetches a colour profile from the X root window over Qt's own xcb connection, in two round
 * trips: one for the property's atom, one for its bytes. Where a step finds nothing the result is
 * empty data, and the first result is cached for the run.
 */
#include "platform/gui/ScreenProfile.h"

#include <cstdlib>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "platform/foundation/Log.h"

namespace {

// As large as any screen profile gets, and more.
constexpr uint32_t maximumProfileBytes = uint32_t(4) << 20;

}  // namespace

std::shared_ptr<const Data> ScreenProfile::current() {
    // Filled by the very first call, so that call belongs after the application object exists.
    static const std::shared_ptr<const Data> profile = std::make_shared<const Data>(readRootWindowProperty());
    return profile;
}

Data ScreenProfile::readRootWindowProperty() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return {};
    const char name[] = "_ICC_PROFILE";
    // The 1 asks for an existing atom only, so looking does not create the name on the server.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    const xcb_atom_t property = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (property == XCB_ATOM_NONE) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The length counts 32-bit units, hence the division by 4.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_CARDINAL, 0, maximumProfileBytes / 4),
        nullptr);
    Data profile;
    if (reply && reply->format == 8 && reply->bytes_after == 0) {
        const auto* bytes = static_cast<const uint8_t*>(xcb_get_property_value(reply));
        profile.assign(bytes, bytes + xcb_get_property_value_length(reply));
    } else if (reply && reply->bytes_after > 0) {
        logLine("The screen's colour profile is larger than 4 MiB; the screen counts as sRGB");
    }
    std::free(reply);
    return profile;
}
