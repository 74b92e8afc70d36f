/*
 * Turns a list of tool steps into property-list text and back, and replays it on a pixel store.
 * Reading goes from the file through the parser to readStep, which checks the shape of each item
 * and leaves the names to canonicalize; one bad step rejects the whole recipe. The registry's
 * tools are the authority on names, so reading makes tool instances just to ask them. Replaying
 * relies on that check, because it uses each made tool without testing it.
 */
#include "engine/Recipe.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>

#include <strings.h>

#include "engine/CompactBitmap.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/PropertyListParser.h"
#include "platform/foundation/PropertyListWriter.h"

namespace {

// A setting must be a plain decimal number of a size a field can mean.
bool isSettingNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and takes no leading blank or plus sign. It stops at the first
    // character that doesn't fit, so comparing next with end refuses "5.0 %". It also accepts
    // "inf" and "nan", hence the isfinite test.
    const auto [next, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc() && next == end && std::isfinite(value) &&
           std::fabs(value) <= Recipe::maximumMagnitude;
}

std::string kindName(const PropertyList& value) {
    switch (value.kind()) {
    case PropertyList::Kind::String: return "a text";
    case PropertyList::Kind::Data: return "data";
    case PropertyList::Kind::Array: return "a list";
    case PropertyList::Kind::Dictionary: return "a dictionary";
    }
    return "a value";
}

// Fills step and returns true, or puts a phrase without a subject into error, such as "names no
// Tool", which readRecipe prefixes with the step's number. After a false, step may be half filled.
bool readStep(const PropertyList& item, Recipe::Step* step, std::string* error) {
    if (!item.isDictionary()) {
        *error = "is " + kindName(item) + ", not { Tool = …; Settings = { … }; }";
        return false;
    }
    // Refusing other keys means a misspelt "Setting" is reported instead of its values being
    // silently left out.
    for (const auto& [key, value] : *item.dictionary()) {
        if (key != "Tool" && key != "Settings") {
            *error = "has an unknown key '" + key + "'";
            return false;
        }
    }
    const PropertyList* tool = item.objectForKey("Tool");
    if (!tool || !tool->isString()) {
        *error = tool ? "has a Tool that is " + kindName(*tool) + ", not a name" : "names no Tool";
        return false;
    }
    step->tool = *tool->string();
    // Settings may be missing; the step then types nothing and the new tool commits with its
    // initial values.
    if (const PropertyList* settings = item.objectForKey("Settings")) {
        if (!settings->isDictionary()) {
            *error = "has Settings that are " + kindName(*settings) + ", not a dictionary";
            return false;
        }
        for (const auto& [field, value] : *settings->dictionary()) {
            if (!value.isString()) {
                *error = "has a setting " + field + " that is " + kindName(value) + ", not a number";
                return false;
            }
            if (!isSettingNumber(*value.string())) {
                *error = "has a setting " + field + " = '" + value.string()->substr(0, 40) +
                         "' that is not a number from -1000000 to 1000000";
                return false;
            }
            // The text is stored, not the parsed number, so "5.0" stays "5.0" when the recipe is
            // written again.
            step->settings.emplace_back(field, *value.string());
        }
    }
    // This has to come before the search for duplicates: "mark0" and "Mark0" are distinct
    // dictionary keys and compare equal only once both have the canonical spelling.
    if (!Recipe::canonicalize(*step, error)) return false;
    // Names in another case are one field; a file sets each once.
    for (auto setting = step->settings.begin(); setting != step->settings.end(); ++setting) {
        for (auto earlier = step->settings.begin(); earlier != setting; ++earlier) {
            if (earlier->first == setting->first) {
                *error = "sets the field " + setting->first + " twice";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

Recipe::Step Recipe::stepOf(const Module& tool) {
    Step step{tool.nibName(), {}};
    for (const std::string& field : tool.fieldNames()) step.settings.emplace_back(field, tool.fieldText(field));
    return step;
}

// The tool made here only supplies its names and is dropped on return. The step is changed as the
// check proceeds, so after a false its tool and the fields before the unknown one may already be
// renamed. Number texts and duplicate fields are not checked here.
bool Recipe::canonicalize(Step& step, std::string* error) {
    const std::unique_ptr<Module> tool = ModuleRegistry::makeModule(step.tool);
    if (!tool) {
        *error = "unknown tool '" + step.tool + "'";
        return false;
    }
    step.tool = tool->nibName();
    const std::vector<std::string> known = tool->fieldNames();
    for (auto& [field, text] : step.settings) {
        auto found = known.begin();
        while (found != known.end() && strcasecmp(found->c_str(), field.c_str()) != 0) ++found;
        if (found == known.end()) {
            *error = "the tool " + step.tool + " has no field '" + field + "'";
            return false;
        }
        field = *found;
    }
    return true;
}

std::optional<Recipe::Step> Recipe::takeLastStep() {
    if (steps_.empty()) return std::nullopt;
    Step last = std::move(steps_.back());
    steps_.pop_back();
    return last;
}

std::string Recipe::text() const {
    PropertyList::Array items;
    for (const Step& step : steps_) {
        PropertyList settings = PropertyList::dictionaryOf();
        for (const auto& [field, text] : step.settings) settings.setObject(text, field);
        items.push_back(PropertyList::dictionaryOf({{"Tool", step.tool}, {"Settings", settings}}));
    }
    return writePropertyList(PropertyList(std::move(items))) + "\n";
}

// An empty list gives an empty recipe, which is distinct from the nothing returned on failure.
std::optional<Recipe> Recipe::readRecipe(const std::string& text, std::string* error) {
    PropertyListError where;
    const std::optional<PropertyList> list = parsePropertyList(text, &where);
    if (!list) {
        *error = "not a property list (" + where.description() + ")";
        return std::nullopt;
    }
    if (!list->isArray()) {
        *error = "the recipe is " + kindName(*list) + ", not a list of steps ( { Tool = …; }, … )";
        return std::nullopt;
    }
    Recipe recipe;
    for (const PropertyList& item : *list->array()) {
        Step step;
        std::string reason;
        // The number counts from 1 and comes from the steps already accepted: with two stored, a
        // fault in the next item reads "step 3: …".
        if (!readStep(item, &step, &reason)) {
            *error = "step " + std::to_string(recipe.steps_.size() + 1) + ": " + reason;
            return std::nullopt;
        }
        recipe.appendStep(std::move(step));
    }
    return recipe;
}

std::optional<Recipe> Recipe::readRecipeFile(const std::string& path, std::string* error) {
    // Read with a bound, so that a device or a pipe named as a recipe ends too.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // One byte more than the limit is requested, so that a file that is too long can be told from
    // one that just fits: 1048576 bytes pass, while a longer file fills all 1048577 and is refused
    // below.
    std::string contents(maximumFileSize + 1, '\0');
    contents.resize(std::fread(contents.data(), 1, contents.size(), file.get()));
    if (std::ferror(file.get())) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (contents.size() > maximumFileSize) {
        *error = path + ": a recipe is at most " + std::to_string(maximumFileSize) + " bytes";
        return std::nullopt;
    }
    std::optional<Recipe> recipe = readRecipe(contents, error);
    if (!recipe) *error = path + ": " + *error;
    return recipe;
}

bool Recipe::writeToFile(const std::string& path, std::string* error) const {
    const std::string contents = text();
    if (writeFileAtomically(path, contents.data(), contents.size())) return true;
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
}

// Each step works in place on the same store, so it starts from the result of the one before, and
// the order of steps matters.
bool Recipe::commitOnto(const std::shared_ptr<CompactBitmap>& store, bool (*stop)()) const {
    for (const Step& step : steps_) {
        // After a stop, the steps already committed remain in the store. There is no test after
        // the last step, so a stop requested during it still returns false, the recipe being
        // complete.
        if (stop && stop()) return true;
        // Every step of a recipe names a known tool: it was read, canonicalized or recorded.
        const std::unique_ptr<Module> tool = ModuleRegistry::makeModule(step.tool);
        // The tool gets its picture before it is activated, and its fields are typed before the
        // commit, which works with the settings they produce. Fields the step does not name keep
        // the new tool's values.
        tool->setCurrentBitmap(store);
        tool->moduleDidActivate();
        for (const auto& [field, text] : step.settings) tool->typeIntoField(field, text);
        tool->commit(nullptr);
        tool->moduleWillDeactivate();
    }
    return false;
}
