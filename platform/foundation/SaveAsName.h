#pragma once

#include <optional>
#include <string>

// The name with "." and the type appended unless it already ends with them (compared
// case-sensitively, as a plain Save reads the extension back).
std::string fileNameWithRequiredType(const std::string& name, const std::string& type);

// What a name typed into the Save panel comes to: the file to write, in the panel's folder
// and with the required extension, and whether the user must be asked before it is replaced.
class SaveAsName {
public:
    // The typed name, absolute or relative to the folder, with the type's extension. Nothing
    // for a name that names no file: empty, or holding a NUL (the system would read it only up
    // to there, a different file).
    static std::optional<SaveAsName> complete(const std::string& directory, const std::string& typed,
                                              const std::string& requiredType);

    const std::string& path() const { return path_; }
    // True when the extension was added here and something is already at the path, which the
    // dialog never asked about. Where the check itself fails (a folder that may not be
    // entered, a name too long) nobody is asked: the save then fails with the reason.
    bool asksBeforeReplacing() const { return asks_; }

private:
    SaveAsName(std::string path, bool asks) : path_(std::move(path)), asks_(asks) {}

    std::string path_;
    bool asks_;
};
