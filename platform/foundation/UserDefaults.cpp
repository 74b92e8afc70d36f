/*
 * Keeps settings as a property list in a file, with a second list of registered values behind it.
 * The constructor reads the file; typed getters fetch a string through objectForKey and convert
 * it, while setters put text into stored_ and raise changed_. synchronize writes the whole stored
 * list anew when something has changed. A file that exists but could not be used is remembered in
 * keepCorruptFile_, and synchronize moves it aside before writing.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Data.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListParser.h"
#include "platform/foundation/PropertyListWriter.h"
#include "platform/foundation/Scanner.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <strings.h>
#include <unistd.h>

namespace {

std::unique_ptr<UserDefaults>& sharedDefaults() {
    static std::unique_ptr<UserDefaults> defaults;
    return defaults;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset. The user database is asked next, and the root folder is the
    // last resort.
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid())) return entry->pw_dir;
    return "/";
}

std::string shortestText(double value) {
    char text[64];
    // Without a precision, to_chars gives the fewest digits that read back as the same double,
    // with '.' in every locale. It adds no NUL, so the end comes from the result.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
    std::unique_ptr<UserDefaults>& defaults = sharedDefaults();
    // The path is worked out at the first use, so later changes to the environment count only
    // after a reset.
    if (!defaults) defaults = std::make_unique<UserDefaults>(defaultsPath());
    return *defaults;
}

// References handed out by standardUserDefaults dangle after this call.
void UserDefaults::resetStandardUserDefaults() { sharedDefaults().reset(); }

std::string UserDefaults::defaultsPath() {
    const char* path = std::getenv("CLARIVO_DEFAULTS");
    if (path && *path) return path;
    // The base directory specification ignores relative values.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base = config && config[0] == '/' ? std::string(config) : homeFolder() + "/.config";
    return base + "/Clarivo/Defaults.plist";
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) { read(); }

void UserDefaults::read() {
    Data contents;
    if (!readFileContents(path_, &contents)) {
        std::error_code error;
        // A file that is not there is an ordinary first start and passes without a message. One
        // that exists but cannot be read must not be overwritten later.
        if (std::filesystem::exists(path_, error)) {
            log("Cannot read the user defaults %s; starting with none", path_.c_str());
            keepCorruptFile_ = true;
        }
        return;
    }
    PropertyListError error;
    std::string_view text(reinterpret_cast<const char*>(contents.data()), contents.size());
    std::optional<PropertyList> value = parsePropertyList(text, &error);
    // A text can parse well and still have an array or a string at its root, where no key could be
    // looked up.
    if (value && value->isDictionary()) {
        stored_ = std::move(*value);
        return;
    }
    std::string reason = value ? "not a dictionary" : error.description();
    log("Ignoring the corrupt user defaults %s (%s)", path_.c_str(), reason.c_str());
    keepCorruptFile_ = true;
}

const PropertyList* UserDefaults::objectForKey(const std::string& key) const {
    // A stored value hides the registered one even when it is of another kind. With an array
    // stored, stringForKey answers nothing and does not go on to a registered string.
    if (const PropertyList* value = stored_.objectForKey(key)) return value;
    return registered_.objectForKey(key);
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    const PropertyList* value = objectForKey(key);
    if (!value || !value->isString()) return std::nullopt;
    return *value->string();
}

int UserDefaults::integerForKey(const std::string& key) const {
    std::optional<std::string> text = stringForKey(key);
    return text ? intValue(*text) : 0;
}

float UserDefaults::floatForKey(const std::string& key) const {
    std::optional<std::string> text = stringForKey(key);
    return text ? floatValue(*text) : 0.0f;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    std::optional<std::string> text = stringForKey(key);
    return text ? doubleValue(*text) : 0.0;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    std::optional<std::string> text = stringForKey(key);
    if (!text) return false;
    if (strcasecmp(text->c_str(), "YES") == 0 || strcasecmp(text->c_str(), "TRUE") == 0) return true;
    // Other text goes by its leading integer: "1" and "-2x" are true, while "NO", "on" and "0.5"
    // are false.
    return intValue(*text) != 0;
}

void UserDefaults::setObject(PropertyList value, const std::string& key) {
    stored_.setObject(std::move(value), key);
    changed_ = true;
}

void UserDefaults::setString(const std::string& value, const std::string& key) {
    setObject(PropertyList(value), key);
}

void UserDefaults::setInteger(int value, const std::string& key) {
    setObject(PropertyList(std::to_string(value)), key);
}

// Written as the widened double, so that doubleForKey answers the float exactly, as the
// platform's stored float numbers did, and floatForKey the float itself.
void UserDefaults::setFloat(float value, const std::string& key) {
    // 0.1f is stored as 0.10000000149011612; the shorter 0.1 would read back as a different
    // double.
    setObject(PropertyList(shortestText(static_cast<double>(value))), key);
}

void UserDefaults::setDouble(double value, const std::string& key) {
    setObject(PropertyList(shortestText(value)), key);
}

void UserDefaults::setBool(bool value, const std::string& key) {
    setObject(PropertyList(value ? "YES" : "NO"), key);
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    // Only the stored value goes, so a registered one for the same key shows through again.
    if (stored_.removeObjectForKey(key)) changed_ = true;
}

void UserDefaults::registerDefaults(const PropertyList::Dictionary& defaults) {
    // changed_ stays as it is, because registered values are not among those synchronize writes.
    // The program has to register them in each run.
    for (const PropertyList::Entry& entry : defaults) registered_.setObject(entry.second, entry.first);
}

bool UserDefaults::synchronize() {
    if (!changed_) return true;
    std::filesystem::path file(path_);
    std::error_code error;
    // The error is not examined here: without the folder the write below fails, and that is
    // reported.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (keepCorruptFile_) {
        // What could not be read may still matter to the user: keep it beside the new file.
        std::string aside = path_ + ".corrupt";
        // The move has to come before the write, which would replace the old file. ENOENT means
        // that the file has gone in the meantime and nothing is left to keep. After any other
        // error nothing is written, and both flags stay set for the next attempt.
        if (std::rename(path_.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            log("Cannot move the unreadable user defaults %s aside: %s", path_.c_str(), std::strerror(errno));
            return false;
        }
        log("Moved the unreadable user defaults to %s", aside.c_str());
        keepCorruptFile_ = false;
    }
    std::string text = writePropertyList(stored_);
    if (!writeFileAtomically(path_, text.data(), text.size())) {
        log("Cannot write the user defaults %s", path_.c_str());
        return false;
    }
    // Cleared only after a successful write, so that the next call tries a failed save again.
    changed_ = false;
    return true;
}
