#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Recipe.h"

// The panels of File › Save Recipe… and Tools › Apply Recipe…: a file dialog for recipe files
// (".recipe"), then the write or the read. A failure is quiet in the window and leaves one line
// in the log. Tests and scripted runs put an answerer in place, which sees the proposed path
// and answers the path chosen instead of a person (empty for Cancel).
class RecipePanels {
public:
    struct Request {
        bool saving = false;
        std::string directory;
        std::string proposedName;  // saving only
    };
    using Answerer = std::function<std::string(const Request&)>;

    // Writes the recipe to the file chosen, proposing the document's name with ".recipe" in its
    // folder. False when nothing was written.
    static bool saveRecipe(const Recipe& recipe, const std::string& documentFilename);
    // The recipe of the file chosen; nothing for Cancel or a file that is not a recipe of known
    // tools and fields.
    static std::optional<Recipe> chooseRecipe();

    static void setAnswerer(Answerer answerer);

    static constexpr const char* fileType = "recipe";
};
