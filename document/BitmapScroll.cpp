/*
 * Announces a moved clip view to observers through the default notification center, with the
 * window as object.
 */
#include "document/BitmapScroll.h"

#include "platform/foundation/NotificationCenter.h"

BitmapScroll::~BitmapScroll() = default;

void BitmapScroll::reflectScrolledClipView() {
    NotificationCenter::defaultCenter().postNotification("DocScrolled", window());
}
