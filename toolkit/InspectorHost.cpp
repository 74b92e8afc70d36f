/*
 * Places a box inside its host, filters dropped files by picture type and decodes file URIs into
 * paths. The drag feedback and the drop use the same filter, so a drop is taken exactly when a
 * copy was offered for the same paths. Accepted files go through the run loop to openEntries,
 * which passes them to the workspace one by one. The URI decoder works on its own and answers
 * nothing as soon as a part does not fit.
 */
#include "toolkit/InspectorHost.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Workspace.h"
#include "platform/image/BitmapImageRep.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

Rect InspectorHost::boxFrame(Size host, Size box) const {
    // In a host 200 wide, a box 80 wide starts at 0, 120 or 60 for left, right or centred. Values
    // other than Left and Right centre it, and a box wider than its host gets a negative x when
    // centred or right-aligned.
    const float x = hor_ == Left ? 0 : hor_ == Right ? host.width - box.width : (host.width - box.width) / 2;
    const float y = vert_ == Bottom ? 0 : vert_ == Top ? host.height - box.height : (host.height - box.height) / 2;
    return Rect(x, y, box.width, box.height).integral();
}

std::vector<std::string> InspectorHost::bitmapFiles(const std::vector<std::string>& paths) {
    // Asked for once, on the first call, and kept for the life of the process.
    static const std::vector<std::string> types = BitmapImageRep::imageFileTypes();
    std::vector<std::string> matching;
    for (const std::string& path : paths) {
        std::string extension = std::filesystem::path(path).extension().string();
        // The extension includes its full stop, so a size below 2 means there is none or just the
        // stop.
        if (extension.size() < 2) continue;
        extension.erase(0, 1);
        // Lets "A.TIFF" be looked up as "tiff". The lambda takes unsigned char because tolower is
        // undefined for negative values other than EOF.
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

namespace {

// Only the text is lowered, so word must be given in lower case. The lengths must agree, so
// "local" does not pass for "localhost".
bool equalsIgnoringCase(const std::string& text, size_t from, size_t length, const char* word) {
    if (std::char_traits<char>::length(word) != length || from + length > text.size()) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[from + i])) != word[i]) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> InspectorHost::localFileOfURI(const std::string& uri) {
    if (!equalsIgnoringCase(uri, 0, 5, "file:")) return std::nullopt;
    size_t at = 5;
    if (uri.compare(at, 2, "//") == 0) {
        const size_t host = at + 2, slash = uri.find('/', host);
        if (slash == std::string::npos) return std::nullopt;
        if (slash != host && !equalsIgnoringCase(uri, host, slash - host, "localhost")) return std::nullopt;
        at = slash;
    }
    if (at >= uri.size() || uri[at] != '/') return std::nullopt;
    // The path ends where a query or a fragment begins.
    const size_t end = std::min(uri.find_first_of("?#", at), uri.size());
    std::string path;
    for (size_t i = at; i < end; ++i) {
        if (uri[i] == '\0') return std::nullopt;
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        // Both digits must lie before end, so a '%' cut short by the end, a query or a fragment is
        // refused. The low digit is read only after a valid high one. "%2F" gives 2 * 16 + 15 =
        // 47, a slash.
        const int high = i + 2 < end ? hexDigit(uri[i + 1]) : -1, low = high >= 0 ? hexDigit(uri[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path += char(high * 16 + low);
        // Skips the two digits; the loop's own increment steps past the '%'.
        i += 2;
    }
    return path;
}

void InspectorHost::openEntries(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) Workspace::openFile(path);
}
