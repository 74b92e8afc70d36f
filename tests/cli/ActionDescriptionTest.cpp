// Every tool's action description, as clarivo-cli describe prints it, read by GNUstep's
// property-list tools (pldes parses it and writes it back) and by our own parser: both must
// find the same keys with the same values.
#include <map>

#include "cli/CliFixture.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"
#include "platform/foundation/PropertyListParser.h"

namespace {

class ActionDescription : public CliFixture {};

// A dictionary's entries by key (the order of keys is the writer's business, not the model's).
using Flat = std::map<std::string, std::string>;

void flatten(const PropertyList& value, const std::string& path, Flat* into) {
    if (const PropertyList::Dictionary* entries = value.dictionary()) {
        for (const auto& [key, item] : *entries) flatten(item, path + "/" + key, into);
    } else {
        (*into)[path] = value.stringValue("<not a string>");
    }
}

}  // namespace

TEST_F(ActionDescription, EveryToolIsReadTheSameByGNUstepAndByUs) {
    for (const ModuleRegistry::Entry& tool : ModuleRegistry::tools()) {
        const std::vector<std::string> fields = tool.make()->fieldNames();
        ASSERT_FALSE(fields.empty()) << tool.name;
        // At the defaults, with a typed value in the first field and text that is not a number
        // in the last.
        const std::vector<std::vector<std::string>> settings = {
            {}, {"--set", fields.front() + "=-12.25"}, {"--set", fields.back() + "=abc"}};
        for (const std::vector<std::string>& setting : settings) {
            std::vector<std::string> arguments{"describe", "--tool", tool.name};
            arguments.insert(arguments.end(), setting.begin(), setting.end());
            const Outcome described = cli(arguments);
            ASSERT_EQ(described.status, 0) << joined(arguments) << described.err;

            const std::optional<PropertyList> ours = parsePropertyList(described.out);
            ASSERT_TRUE(ours && ours->isDictionary()) << described.out;
            const std::string file = write("description.plist", Data(described.out.begin(), described.out.end()));
            const Outcome theirs = run("pldes", {file});
            ASSERT_EQ(theirs.status, 0) << joined(arguments) << theirs.err;
            const std::optional<PropertyList> reread = parsePropertyList(theirs.out);
            ASSERT_TRUE(reread) << theirs.out;

            Flat expected, actual;
            flatten(*ours, "", &expected);
            flatten(*reread, "", &actual);
            EXPECT_EQ(actual, expected) << joined(arguments);
            EXPECT_EQ(expected.count("/ModuleName"), 1u) << joined(arguments);
            EXPECT_EQ(expected.count("/UpdateTime"), 1u) << joined(arguments);
        }
    }
}

TEST_F(ActionDescription, BaseModuleDescribesNothing) {
    EXPECT_EQ(Module().lumoraActionRepresentation(), "");
}
