#pragma once

#include "platform/foundation/PropertyList.h"

#include <memory>
#include <optional>
#include <string>

// The per-user defaults database: a dictionary of property-list values kept in an OpenStep
// property-list file, over a registration dictionary of fallback values that is never saved.
// Scalars are stored as their texts, as the text form keeps them: integers in decimal, reals
// in the shortest form that reads back to the same double (a float as its widened double),
// booleans as YES and NO.
class UserDefaults {
public:
    // The database of the user, at defaultsPath(), read on first use.
    static UserDefaults& standardUserDefaults();
    // Drops the shared database without saving; the next standardUserDefaults() reads anew.
    static void resetStandardUserDefaults();
    // $CLARIVO_DEFAULTS when set, else Clarivo/Defaults.plist under $XDG_CONFIG_HOME, else
    // under ~/.config.
    static std::string defaultsPath();

    // Reads the file at path. A missing file is an empty database; an unreadable or corrupt
    // one is logged and read as empty, and is moved aside to path + ".corrupt" before the
    // first save replaces it.
    explicit UserDefaults(std::string path);

    const std::string& path() const { return path_; }

    // The stored value, else the registered one; nullptr when neither exists.
    const PropertyList* objectForKey(const std::string& key) const;
    // A string value; nothing for a missing key or a value of another kind.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // Numbers read from a string value by the scanner's rules; 0 for anything else.
    int integerForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    // YES, TRUE (any case) or a non-zero number; false otherwise.
    bool boolForKey(const std::string& key) const;

    void setObject(PropertyList value, const std::string& key);
    void setString(const std::string& value, const std::string& key);
    void setInteger(int value, const std::string& key);
    void setFloat(float value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setBool(bool value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Adds fallback values, answered for keys without a stored value; not persisted.
    void registerDefaults(const PropertyList::Dictionary& defaults);

    // Writes the stored values to the file atomically when they changed since the last read
    // or write; false when the file could not be written (the values stay in memory).
    bool synchronize();

private:
    void read();

    std::string path_;
    PropertyList stored_ = PropertyList::dictionaryOf();
    PropertyList registered_ = PropertyList::dictionaryOf();
    bool changed_ = false;
    bool keepCorruptFile_ = false;
};
