#pragma once

#include <functional>
#include <string>
#include <vector>

// The modal Open panel. Tests and scripted runs put an answerer in place, which sees what
// would be shown and picks the files instead of a person.
class OpenPanel {
public:
    struct Request {
        std::string title;
        std::string directory;               // where the panel starts
        std::vector<std::string> fileTypes;  // extensions offered, lower case, without the dot
        bool allowsMultipleSelection = false;
    };
    // The chosen paths in the panel's order; none for Cancel.
    using Answerer = std::function<std::vector<std::string>(const Request&)>;

    static std::vector<std::string> run(const Request& request);

    // Replaces the person; an empty answerer brings the real panel back.
    static void setAnswerer(Answerer answerer);
};
