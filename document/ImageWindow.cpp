/*
 * Releases the window's share of its document when the window is destroyed.
 */
#include "document/ImageWindow.h"

#include "document/ImageFile.h"

ImageWindow::~ImageWindow() = default;
