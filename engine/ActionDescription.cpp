/*
 * Builds the description by appending to one string, which the constructor starts with the opening
 * brace. The quoted and numeric entries all end in bare() or blockBare(), so the line layout is
 * decided in those two places. text() adds the closing brace to a copy, so it can be called again;
 * an opened block must be closed before that.
 */
#include "engine/ActionDescription.h"

#include "platform/foundation/DateDescription.h"
#include "platform/foundation/Format.h"

namespace {
const char* const entryIndent = "    ";
const char* const blockIndent = "        ";
}  // namespace

ActionDescription::ActionDescription() : text_("{\n") {}

void ActionDescription::bare(const std::string& key, const std::string& value) {
    text_ += entryIndent + key + " = " + value + ";\n";
}

void ActionDescription::quoted(const std::string& key, const std::string& text) {
    bare(key, "\"" + text + "\"");
}

void ActionDescription::number(const std::string& key, const char* templ, double value) {
    quoted(key, formatNumber(templ, value));
}

void ActionDescription::updateTime() { quoted("UpdateTime", currentDateDescription()); }

void ActionDescription::openBlock(const std::string& key) { text_ += entryIndent + key + " = {\n"; }

void ActionDescription::blockBare(const std::string& key, const std::string& value, bool lineFeed) {
    text_ += blockIndent + key + " = " + value + ";";
    if (lineFeed) text_ += "\n";
}

void ActionDescription::blockQuoted(const std::string& key, const std::string& text) {
    blockBare(key, "\"" + text + "\"");
}

void ActionDescription::closeBlock() { text_ += std::string(entryIndent) + "};\n"; }

std::string ActionDescription::text() const { return text_ + "}\n"; }

// The comparison holds for both zeros, so -0.0 is replaced by 0.0, while -0.0000001 passes
// unchanged and "%.6f" prints it as -0.000000.
std::string ActionDescription::formatNumber(const char* templ, double value) {
    // -0.0 (a field reading "-0") is zero, not a negative number.
    return format(templ, value == 0 ? 0.0 : value);
}
