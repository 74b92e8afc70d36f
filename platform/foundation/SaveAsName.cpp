/*
 * Turns a typed name into the path to write: unusable text is refused, the rest is joined to the
 * folder and given its type, and the disk is looked at only when the type had to be added.
 */
#include "platform/foundation/SaveAsName.h"

#include <filesystem>
#include <system_error>

std::string fileNameWithRequiredType(const std::string& name, const std::string& type) {
    const std::string suffix = "." + type;
    // The length test comes first because the subtraction would wrap for a name shorter than the
    // suffix.
    const bool hasIt = name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    return hasIt ? name : name + suffix;
}

std::optional<SaveAsName> SaveAsName::complete(const std::string& directory, const std::string& typed,
                                               const std::string& requiredType) {
    for (const std::string* text : {&directory, &typed, &requiredType})
        if (text->find('\0') != std::string::npos) return std::nullopt;
    if (typed.empty()) return std::nullopt;
    // An absolute typed name replaces the folder, and "a/../b" in "/d" becomes "/d/b".
    const std::string chosen = (std::filesystem::path(directory) / typed).lexically_normal().string();
    std::string path = fileNameWithRequiredType(chosen, requiredType);
    // The dialog asks about the name it answers, never about one completed after it.
    bool asks = false;
    if (path != chosen) {
        std::error_code error;
        // symlink_status does not follow links, so a link to nothing still counts as something
        // there.
        asks = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    }
    return SaveAsName(std::move(path), asks);
}
