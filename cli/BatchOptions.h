#pragma once

#include <string>
#include <vector>

#include "engine/Recipe.h"

// The options of apply as the batch tool: a chain of tools (each --set belongs to the --tool
// before it) or --recipe FILE, --type N, --out-dir DIR with many inputs (or "-": names from
// standard input), --overwrite, --jobs N, --quiet. Without --out-dir the operands are IN and
// OUT, as for one file.
class BatchOptions {
public:
    // Whether the arguments ask for more than the one-file form can do: a recipe, a chain,
    // an output folder, or one of the batch switches.
    static bool wanted(const std::vector<std::string>& arguments);

    // False, with the reason, for arguments that do not make a batch.
    bool parse(const std::vector<std::string>& arguments, std::string* error);

    const Recipe& recipe() const { return recipe_; }
    int type() const { return type_; }  // -1: the type a plain Save of each input chooses
    const std::string& outDir() const { return outDir_; }
    bool overwrite() const { return overwrite_; }
    int jobs() const { return jobs_; }  // 0: chosen for the batch
    bool quiet() const { return quiet_; }
    const std::vector<std::string>& operands() const { return operands_; }
    bool readsNames() const { return !outDir_.empty() && operands_.size() == 1 && operands_[0] == "-"; }

private:
    bool finish(std::vector<Recipe::Step> chain, const std::vector<std::pair<std::string, std::string>>& loose,
                const std::string& recipeFile, std::string* error);

    Recipe recipe_;
    int type_ = -1;
    std::string outDir_;
    bool overwrite_ = false;
    int jobs_ = 0;
    bool quiet_ = false;
    std::vector<std::string> operands_;
};
