#pragma once

#include <QPixmap>
#include <QPoint>

// A drop nobody took: the dragged image glides from where the drag ended (its top-left
// corner, in screen coordinates) back to where it came from, then goes.
void slideBack(const QPixmap& pixmap, QPoint from, QPoint to);
