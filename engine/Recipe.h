#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CompactBitmap;
class Module;

// The tools committed on a picture, in order, each with its settings as its fields showed them
// at the commit (by field name, so a recipe written before a tool gained a field still reads).
// It reads and writes itself as an OpenStep property list,
//   ( { Tool = Levels; Settings = { Mark0 = 5.0; … }; }, … )
// and commits onto a pixel store as a user would: each tool made afresh, its fields typed in the
// order stored, then Commit.
class Recipe {
public:
    struct Step {
        std::string tool;  // the tool's name, as ModuleRegistry knows it
        std::vector<std::pair<std::string, std::string>> settings;  // field name, text
        bool operator==(const Step&) const = default;
    };

    // The step a commit of the tool makes now: its name and every field's text.
    static Step stepOf(const Module& tool);
    // A step of a known tool with the fields named in any case, given their canonical names;
    // false, with the reason naming the tool or field, for an unknown one.
    static bool canonicalize(Step& step, std::string* error);

    const std::vector<Step>& steps() const { return steps_; }
    bool empty() const { return steps_.empty(); }
    void appendStep(Step step) { steps_.push_back(std::move(step)); }
    // Takes the last step off (to put it back with appendStep); nothing when there is none.
    std::optional<Step> takeLastStep();
    void clear() { steps_.clear(); }

    // The property-list text; readRecipe reads it back as an equal recipe.
    std::string text() const;
    // The recipe of a property-list text, every tool and field known and every setting a
    // number; nothing, with a one-line reason naming what is wrong, otherwise.
    static std::optional<Recipe> readRecipe(const std::string& text, std::string* error);
    // The same from a file (at most maximumFileSize bytes), and the text written atomically.
    static std::optional<Recipe> readRecipeFile(const std::string& path, std::string* error);
    bool writeToFile(const std::string& path, std::string* error) const;

    // Commits every step onto the store in order, as the active document's picture. The stop
    // test runs before each step; true when it stopped the recipe part way.
    bool commitOnto(const std::shared_ptr<CompactBitmap>& store, bool (*stop)() = nullptr) const;

    bool operator==(const Recipe&) const = default;

    static constexpr size_t maximumFileSize = 1 << 20;
    // Settings beyond this size are refused: no field of any tool means anything there.
    static constexpr double maximumMagnitude = 1e6;

private:
    std::vector<Step> steps_;
};
