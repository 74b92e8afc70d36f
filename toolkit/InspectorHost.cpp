#include "toolkit/InspectorHost.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Workspace.h"
#include "platform/image/BitmapImageRep.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

Rect InspectorHost::boxFrame(Size host, Size box) const {
    const float x = hor_ == Left ? 0 : hor_ == Right ? host.width - box.width : (host.width - box.width) / 2;
    const float y = vert_ == Bottom ? 0 : vert_ == Top ? host.height - box.height : (host.height - box.height) / 2;
    return Rect(x, y, box.width, box.height).integral();
}

std::vector<std::string> InspectorHost::bitmapFiles(const std::vector<std::string>& paths) {
    static const std::vector<std::string> types = BitmapImageRep::imageFileTypes();
    std::vector<std::string> matching;
    for (const std::string& path : paths) {
        std::string extension = std::filesystem::path(path).extension().string();
        if (extension.size() < 2) continue;
        extension.erase(0, 1);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (std::find(types.begin(), types.end(), extension) != types.end()) matching.push_back(path);
    }
    return matching;
}

InspectorHost::DragOperation InspectorHost::draggingUpdated(const std::vector<std::string>& paths) {
    return bitmapFiles(paths).empty() ? DragOperationNone : DragOperationCopy;
}

bool InspectorHost::performDragOperation(const std::vector<std::string>& paths) {
    std::vector<std::string> files = bitmapFiles(paths);
    if (files.empty()) return false;
    // From the loop, not inside the drop; the files open even when the view is gone by then:
    // the drop was taken.
    RunLoop::current().performAfterDelay(0, [files = std::move(files)] { openEntries(files); });
    return true;
}

void InspectorHost::openEntries(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) Workspace::openFile(path);
}
