#pragma once

#include <memory>

#include "platform/foundation/Data.h"

// The colour profile of the screen: the ICC profile a colour manager puts on the X root window
// as its _ICC_PROFILE property. Read once, with the first call after the application object
// exists; empty (sRGB) without one, on another platform than X11, or when the property is
// larger than a profile can be.
class ScreenProfile {
public:
    static std::shared_ptr<const Data> current();
    // The property as the X server has it now.
    static Data readRootWindowProperty();
};
