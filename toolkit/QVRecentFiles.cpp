/*
 * Keeps a list of paths in the user defaults without a copy in memory: a change reads the list,
 * edits it and writes it back whole. Since reading filters out invalid entries, they also leave
 * the stored value at the next write.
 */
#include "toolkit/QVRecentFiles.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "platform/foundation/UserDefaults.h"

QVRecentFiles::QVRecentFiles(UserDefaults& defaults, std::string key) : defaults_(defaults), key_(std::move(key)) {}

bool QVRecentFiles::isEntry(const std::string& path) {
    // A path must be shorter than PATH_MAX, which counts the terminating NUL.
    return !path.empty() && path.front() == '/' && path.size() < PATH_MAX && path.find('\0') == std::string::npos;
}

std::vector<std::string> QVRecentFiles::files() const {
    std::vector<std::string> files;
    const PropertyList* value = defaults_.objectForKey(key_);
    const PropertyList::Array* entries = value ? value->array() : nullptr;
    if (!entries) return files;
    for (const PropertyList& entry : *entries) {
        const std::string* path = entry.string();
        // The first occurrence wins, which is the newest as the list is ordered.
        if (!path || !isEntry(*path) || std::find(files.begin(), files.end(), *path) != files.end()) continue;
        files.push_back(*path);
        if (files.size() == capacity) break;
    }
    return files;
}

void QVRecentFiles::store(const std::vector<std::string>& files) {
    PropertyList::Array entries(files.begin(), files.end());
    defaults_.setObject(PropertyList(std::move(entries)), key_);
    defaults_.synchronize();
}

void QVRecentFiles::noteFile(const std::string& path) {
    if (!isEntry(path)) return;
    std::vector<std::string> files = this->files();
    // Taken out before the insertion, so noting a listed file again in a full list pushes no other
    // entry out.
    std::erase(files, path);
    files.insert(files.begin(), path);
    if (files.size() > capacity) files.resize(capacity);
    store(files);
}

void QVRecentFiles::removeFile(const std::string& path) {
    std::vector<std::string> files = this->files();
    if (std::erase(files, path)) store(files);
}

void QVRecentFiles::clear() { store({}); }

bool QVRecentFiles::confirmFile(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined yields false
    // too and is removed like a missing one.
    if (std::filesystem::exists(path, error)) return true;
    removeFile(path);
    return false;
}
