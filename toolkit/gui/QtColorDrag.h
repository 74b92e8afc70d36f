#pragma once

#include "toolkit/QVColorDrag.h"

// The colour drag on the desktop: a plain QDrag from the view's widget carrying the colour as
// the desktop's colour type (application/x-color), its swatch under the mouse; with
// slide-back, a swatch no one takes glides back to where the drag started.
class QtColorDrag : public QVColorDrag {
public:
    // Makes a process-wide instance the current drag, unless one is installed already.
    static void install();

protected:
    void dragImage(const Raster& image, Point at, View& view, const Color& color, bool slideBack) override;
};
