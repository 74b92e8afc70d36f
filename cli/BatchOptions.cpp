/*
 * Turns the arguments of apply into the settings of a batch and decides whether the batch form is
 * needed at all. One pass over the arguments collects tool steps, settings and operands; the
 * checks that depend on the whole command line wait for finish(). The recipe is filled there,
 * either from a file or from the collected chain. Parsing adds to the members without clearing
 * them, so each object parses once.
 */
#include "cli/BatchOptions.h"

#include <algorithm>
#include <charconv>

#include "export/ExportTypes.h"

namespace {

// The list must end with a null pointer, which is what stops the loop.
bool isOption(const std::string& argument, const char* const* names) {
    for (; *names; ++names)
        if (argument == *names) return true;
    return false;
}

const char* const valueOptions[] = {"--tool", "--set", "--type", "--recipe", "--out-dir", "--jobs", nullptr};
const char* const flagOptions[] = {"--overwrite", "--quiet", nullptr};
// One of these is enough to select the batch form. Each must also stand in one of the two lists
// above, or parse() rejects it as unknown.
const char* const batchOnly[] = {"--recipe", "--out-dir", "--jobs", "--overwrite", "--quiet", nullptr};

}  // namespace

bool BatchOptions::wanted(const std::vector<std::string>& arguments) {
    int tools = 0;
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        if (isOption(argument, batchOnly)) return true;
        if (argument == "--tool") ++tools;
    }
    // A single --tool stays with the one-file form; a second one makes a chain.
    return tools > 1;
}

bool BatchOptions::parse(const std::vector<std::string>& arguments, std::string* error) {
    std::vector<Recipe::Step> chain;
    std::vector<std::pair<std::string, std::string>> loose;  // --set before any --tool
    std::string recipeFile;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" lands among the operands, where readsNames() looks for it.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operands_.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (isOption(argument, flagOptions)) {
            (argument == "--overwrite" ? overwrite_ : quiet_) = true;
        } else if (!isOption(argument, valueOptions)) {
            *error = "unknown option " + argument;
            return false;
        } else if (i + 1 == arguments.size()) {
            *error = "option " + argument + " needs a value";
            return false;
        } else {
            // Takes the next argument whatever it looks like, so a value may begin with a minus
            // sign.
            const std::string& value = arguments[++i];
            if (argument == "--tool") {
                chain.push_back({value, {}});
            } else if (argument == "--set") {
                // Splits at the first equals sign, so the text may hold more of them: "a=b=c" sets
                // field a to "b=c".
                const size_t equals = value.find('=');
                if (equals == std::string::npos) {
                    *error = "--set takes FIELD=TEXT, not '" + value + "'";
                    return false;
                }
                (chain.empty() ? loose : chain.back().settings).emplace_back(value.substr(0, equals), value.substr(equals + 1));
            } else if (argument == "--type") {
                if (!parseExportType(value, &type_)) {
                    *error = "export type must be 0 to 5, not '" + value + "'";
                    return false;
                }
            } else if (argument == "--recipe") {
                recipeFile = value;
            } else if (argument == "--out-dir") {
                if (value.empty()) {
                    *error = "--out-dir needs a folder";
                    return false;
                }
                outDir_ = value;
            } else {
                // The whole text must be the number: "8x" stops early and fails, as do "0" and
                // "257" by the range. Since 0 is refused, jobs_ at 0 means that the option was not
                // given.
                const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), jobs_);
                if (problem != std::errc() || end != value.data() + value.size() || jobs_ < 1 || jobs_ > 256) {
                    *error = "--jobs takes a whole number from 1 to 256, not '" + value + "'";
                    return false;
                }
            }
        }
    }
    return finish(std::move(chain), loose, recipeFile, error);
}

bool BatchOptions::finish(std::vector<Recipe::Step> chain, const std::vector<std::pair<std::string, std::string>>& loose,
                          const std::string& recipeFile, std::string* error) {
    if (!recipeFile.empty() && !chain.empty()) {
        *error = "--recipe and --tool do not go together";
        return false;
    }
    // With a recipe file the chain is empty, so every --set ends up here and is refused.
    if (!loose.empty()) {
        // One tool takes every --set, wherever it stands, as the one-file form always did.
        if (chain.size() != 1) {
            *error = "--set " + loose.front().first + " comes before any --tool";
            return false;
        }
        // Put in front to keep the order of the command line: "--set a=1 --tool T --set b=2" gives
        // a, then b.
        chain[0].settings.insert(chain[0].settings.begin(), loose.begin(), loose.end());
    }
    if (!recipeFile.empty()) {
        std::optional<Recipe> read = Recipe::readRecipeFile(recipeFile, error);
        if (!read) return false;
        recipe_ = std::move(*read);
    }
    // Each step is canonicalized before it joins the recipe, and the first bad one ends the parse.
    // With neither --tool nor --recipe nothing is added, and the pictures are only converted.
    for (Recipe::Step& step : chain) {
        if (!Recipe::canonicalize(step, error)) return false;
        recipe_.appendStep(std::move(step));
    }
    // "-" has no special meaning without an output folder; it is then a plain file name.
    if (outDir_.empty()) {
        if (operands_.size() != 2) {
            *error = "apply takes IN and OUT, or --out-dir DIR and the inputs";
            return false;
        }
    } else if (operands_.empty()) {
        *error = "apply --out-dir DIR takes at least one input";
        return false;
    } else if (operands_.size() > 1 && std::find(operands_.begin(), operands_.end(), "-") != operands_.end()) {
        *error = "- reads the inputs from standard input and stands alone";
        return false;
    }
    return true;
}
