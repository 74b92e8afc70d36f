/*
 * Turns resource names into file paths and text keys into localized texts. The folder list is
 * fixed when a bundle is made, and each lookup walks it from the front, so an earlier folder hides
 * a file of the same name in a later one. The string table is itself found through that lookup and
 * kept after the first request for a text.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/Data.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListParser.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool isPlainName(const std::string& name) {
    fs::path path(name);
    // An absolute name is refused because joining it to a folder with / would discard the folder;
    // "a/../b" is refused too, while "a..b" passes, since only whole components are compared.
    if (name.empty() || path.is_absolute()) return false;
    for (const fs::path& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::vector<std::string> Bundle::standardResourceFolders() {
    std::vector<std::string> folders;
    if (const char* override = std::getenv("CLARIVO_RESOURCES"); override && *override)
        folders.push_back(override);
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path bin = program.parent_path();
        // For a program at /opt/x/bin/prog these are /opt/x/share/clarivo/resources and
        // /opt/x/bin/resources.
        folders.push_back((bin.parent_path() / "share/clarivo/resources").string());
        folders.push_back((bin / "resources").string());
    }
#ifdef CLARIVO_SOURCE_RESOURCES
    folders.push_back(CLARIVO_SOURCE_RESOURCES);
#endif
    return folders;
}

Bundle& Bundle::mainBundle() {
    static Bundle bundle(standardResourceFolders());
    return bundle;
}

Bundle::Bundle(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::string Bundle::pathForResource(const std::string& name, const std::string& type) const {
    std::string file = type.empty() ? name : name + "." + type;
    if (!isPlainName(file)) return std::string();
    for (const std::string& folder : folders_) {
        fs::path candidate = fs::path(folder) / file;
        std::error_code error;
        // The error_code form makes a folder that cannot be searched count as a miss instead of
        // throwing.
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return std::string();
}

std::string Bundle::localizedString(const std::string& key) const {
    if (!stringTable_) {
        // Set before loading, so a missing or unreadable table stays empty and is neither loaded
        // nor reported again.
        stringTable_.emplace();
        std::string path = pathForResource("Main", "strings");
        Data contents;
        if (path.empty() || !readFileContents(path, &contents)) {
            log("No string table Main in the resources");
        } else {
            PropertyListError error;
            std::string_view text(reinterpret_cast<const char*>(contents.data()), contents.size());
            if (auto table = parseStringsFile(text, &error))
                stringTable_ = std::move(*table);
            else
                log("Cannot read the string table %s: %s", path.c_str(), error.description().c_str());
        }
    }
    auto found = stringTable_->find(key);
    if (found != stringTable_->end()) return found->second;
    log("Unknown localized string %s requested", key.c_str());
    return key;
}
