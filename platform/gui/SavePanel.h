#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The Save panel of the export types: one name filter per type in code order, the selected
// filter being the type to write. The selected type sets the required extension, which a
// chosen name without it gets. Kept for the run, the panel remembers the folder it was last
// used in. Tests and scripted runs put an answerer in place, which sees what would be shown
// and types a name and picks a filter instead of a person.
class SavePanel {
public:
    struct Request {
        std::string title;
        std::string directory;
        std::string proposedName;
        std::vector<std::string> nameFilters;  // by export type
        int selectedFilter = 0;
    };
    struct Answer {
        std::string path;  // as typed: absolute, or relative to the request's directory
        int selectedFilter = 0;
    };
    // Nothing for Cancel.
    using Answerer = std::function<std::optional<Answer>(const Request&)>;

    explicit SavePanel(std::string title);

    // Selects the type's filter and sets the required extension from it; a code outside 0 to 5
    // selects TIFF with LZW, the type of a file that has none of its own.
    void setExportType(int exportType);
    int exportType() const { return exportType_; }
    std::string requiredFileType() const;

    // Runs modally in the folder (empty: the folder of the last use, else the home folder),
    // proposing the name. True when the user chose a file: then filename() is its path with
    // the required extension, and exportType() the type chosen. When the extension is added to
    // a name that has another one and that file exists, the user is asked whether to replace it
    // (the dialog itself asks for names without an extension); no is a cancel.
    bool runModal(const std::string& directory, const std::string& name);
    const std::string& filename() const { return filename_; }

    // Replaces the person; an empty answerer brings the real panel back.
    static void setAnswerer(Answerer answerer);

private:
    std::optional<Answer> ask(const Request& request) const;
    bool confirmReplacing(const std::string& path) const;

    std::string title_;
    int exportType_ = 0;
    std::string lastDirectory_;
    std::string filename_;
};
