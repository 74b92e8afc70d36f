#pragma once

#include <string>

// Builds the text a tool hands to the sibling editor: a property-list dictionary with one
// entry per line — "{", then "    Key = value;" lines, then "}" — every line ending in a line
// feed. The Levels curve is a nested block whose entries are indented by eight blanks.
class ActionDescription {
public:
    ActionDescription();

    // Key = value; with the value written as is.
    void bare(const std::string& key, const std::string& value);
    // Key = "text";
    void quoted(const std::string& key, const std::string& text);
    // Key = "number"; with a printf template such as "%.6f".
    void number(const std::string& key, const char* templ, double value);
    // The common entries of every tool, in their alphabetical places: the caller adds its own
    // keys between them as its table orders them.
    void actionTitle(const std::string& title) { quoted("ActionTitle", title); }
    void compositing() { bare("Compositing", "Copy"); }
    void intensity() { bare("Intensity", "1"); }
    void moduleName(const std::string& name) { bare("ModuleName", name); }
    void updateTime();

    // The nested block "Key = {" … "    };". Inside it, entries are indented by eight blanks;
    // lineFeed false leaves the entry's line open, so the next entry follows on the same line.
    void openBlock(const std::string& key);
    void blockBare(const std::string& key, const std::string& value, bool lineFeed = true);
    void blockQuoted(const std::string& key, const std::string& text);
    void closeBlock();

    // The finished text, with the closing "}".
    std::string text() const;

    // A number by the template, without a sign on zero ("-0.000000" only for a value that is
    // negative before rounding).
    static std::string formatNumber(const char* templ, double value);

private:
    std::string text_;
};
