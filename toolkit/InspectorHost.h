#pragma once

#include "platform/foundation/Geometry.h"

#include <optional>
#include <string>
#include <vector>

class InspectorBox;

// The view that hosts an inspector's active box: where the box goes in it, and which dropped
// files it takes. Dropping picture files opens them as documents as soon as the event loop
// runs, through the application's open-file path.
class InspectorHost {
public:
    enum { Centred = 0, Left = 1, Right = 2 };  // horizontal alignment
    enum { Bottom = 1, Top = 2 };               // vertical alignment (0 centred)
    // What a drop of files would do.
    enum DragOperation { DragOperationNone = 0, DragOperationCopy = 1 };

    virtual ~InspectorHost() = default;

    // Shows the box in place of the current one; the same box again does nothing.
    virtual void setInspector(InspectorBox* box) = 0;

    void setHorAlignment(int hor) { hor_ = hor; }
    void setVertAlignment(int vert) { vert_ = vert; }
    int horAlignment() const { return hor_; }
    int vertAlignment() const { return vert_; }
    // The frame of a box of the size in a host of the size (y up), on whole numbers.
    Rect boxFrame(Size host, Size box) const;

    // Copy when at least one of the files has a bitmap file type's extension; none otherwise.
    static DragOperation draggingUpdated(const std::vector<std::string>& paths);
    // Schedules the opening of the matching files on the event loop; false when none matches.
    static bool performDragOperation(const std::vector<std::string>& paths);
    // Hands every file to the workspace, as the desktop does with a file opened from it.
    static void openEntries(const std::vector<std::string>& paths);
    // The path, as bytes, that a dropped file: URI names; none for any other URI, for one of
    // another host than this one (empty or "localhost"), one whose path is not absolute, and
    // one with a NUL (escaped or not) or a broken escape.
    static std::optional<std::string> localFileOfURI(const std::string& uri);

private:
    static std::vector<std::string> bitmapFiles(const std::vector<std::string>& paths);

    int hor_ = Centred;
    int vert_ = 0;
};
