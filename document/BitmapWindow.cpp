/*
 * Converts between picture, content and frame sizes, leaving the decorations and scrollers to the
 * window system's answers.
 */
#include "document/BitmapWindow.h"

#include <algorithm>

BitmapWindow::~BitmapWindow() = default;

Size BitmapWindow::getFrameSize(Size docSize) {
    const Size s = scrollFrameSizeForContentSize(docSize);
    const Rect content(0, 0, s.width, s.height + scrollViewOriginY());
    const Size f = frameRectForContentRect(content).size;
    setMaxSize(f);
    return f;
}

void BitmapWindow::sizeFrameFromDoc(Size frameSize) {
    const Size minimum = minSize();
    // Each side is raised on its own: 100 by 900 against a minimum of 300 by 200 becomes 300 by
    // 900.
    const Rect wanted(frame().origin, Size{std::max(frameSize.width, minimum.width),
                                           std::max(frameSize.height, minimum.height)});
    setContentSize(contentRectForFrameRect(wanted).size);
}
