#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The Save panel: one name filter per file type its caller offers, the selected filter being
// the type to write. The selected type sets the required extension, which a chosen name
// without it gets. Kept for the run, the panel remembers the folder it was last used in.
// Tests and scripted runs put an answerer in place, which sees what would be shown and types
// a name and picks a filter instead of a person.
class SavePanel {
public:
    struct FileType {
        std::string name;
        std::string extension;
    };
    struct Request {
        std::string title;
        std::string directory;
        std::string proposedName;
        std::vector<std::string> nameFilters;  // by file type: "name (*.extension)"
        int selectedFilter = 0;
    };
    struct Answer {
        std::string path;  // as typed: absolute, or relative to the request's directory
        int selectedFilter = 0;
    };
    // Nothing for Cancel.
    using Answerer = std::function<std::optional<Answer>(const Request&)>;

    // The types in the order of their filters; at least one.
    SavePanel(std::string title, std::vector<FileType> fileTypes);

    // Selects the type's filter (the first for an index it does not have) and sets the
    // required extension from it.
    void setFileType(int index);
    int fileType() const { return fileType_; }
    const std::string& requiredFileType() const { return fileTypes_[fileType_].extension; }

    // Runs modally in the folder (empty: the folder of the last use, else the home folder),
    // proposing the name. True when the user chose a file: then filename() is its path with
    // the required extension, and fileType() the type chosen. When the extension added here
    // leads to a file that exists, the user is asked whether to replace it (the dialog itself
    // asks only about the name it answers); no is a cancel.
    bool runModal(const std::string& directory, const std::string& name);
    const std::string& filename() const { return filename_; }

    // Replaces the person; an empty answerer brings the real panel back.
    static void setAnswerer(Answerer answerer);

private:
    std::optional<Answer> ask(const Request& request) const;
    bool confirmReplacing(const std::string& path) const;

    std::string title_;
    std::vector<FileType> fileTypes_;
    int fileType_ = 0;
    std::string lastDirectory_;
    std::string filename_;
};
