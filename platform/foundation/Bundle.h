#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The program's resources: files found by name and type in a list of resource folders, and the
// string table "Main" of localized texts.
class Bundle {
public:
    // The bundle of the program, over these folders in the order searched: $CLARIVO_RESOURCES
    // when set; beside the installed program ../share/clarivo/resources and resources/ next to
    // the executable; the source tree's resources/. Read once, on first use.
    static Bundle& mainBundle();
    // Those folders as the environment and the program's place give them now.
    static std::vector<std::string> standardResourceFolders();

    explicit Bundle(std::vector<std::string> folders);

    const std::vector<std::string>& resourceFolders() const { return folders_; }

    // The path of the file "name.type" (or "name" when the type is empty) in the first folder
    // holding it; empty when none does. Names that would leave the folder find nothing.
    std::string pathForResource(const std::string& name, const std::string& type) const;

    // The text of the key in the string table "Main"; a missing key is logged as
    // "Unknown localized string KEY requested" and answered with the key itself.
    std::string localizedString(const std::string& key) const;

private:
    std::vector<std::string> folders_;
    mutable std::optional<std::map<std::string, std::string>> stringTable_;
};
