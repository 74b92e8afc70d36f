#pragma once

#include <memory>

#include "platform/foundation/MemoryPasteboard.h"

class QMimeData;

// The pasteboard of a drag and drop. Its types are declared, with an owner, when a drag
// starts; the data the drag carries is asked of the owner only when a receiver reads it.
class DragPasteboard : public MemoryPasteboard, public std::enable_shared_from_this<DragPasteboard> {
public:
    // The one drag pasteboard of the program.
    static const std::shared_ptr<DragPasteboard>& dragPasteboard();

    // The pasteboard's current contents as Qt's drag data, for a QDrag (which takes it). It
    // offers the declared types and reads each from the pasteboard when asked; once the
    // pasteboard is declared anew it offers nothing.
    QMimeData* mimeData();
};
