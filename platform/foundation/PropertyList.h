#pragma once

#include "platform/foundation/Data.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A value of the OpenStep text property-list model: a string, a data buffer, an array or a
// dictionary. Numbers and booleans live in it as their texts ("12", "0.5", "YES"), as the text
// form stores them. Dictionaries have string keys and keep the order in which keys were first
// set, so that a written dictionary reads in the order it was built.
class PropertyList {
public:
    using Array = std::vector<PropertyList>;
    using Entry = std::pair<std::string, PropertyList>;
    using Dictionary = std::vector<Entry>;

    enum class Kind { String, Data, Array, Dictionary };

    PropertyList() : value_(std::string()) {}
    PropertyList(std::string text) : value_(std::move(text)) {}
    PropertyList(const char* text) : value_(std::string(text)) {}
    PropertyList(::Data bytes) : value_(std::move(bytes)) {}
    PropertyList(Array items) : value_(std::move(items)) {}
    PropertyList(Dictionary entries);

    static PropertyList arrayOf(std::initializer_list<PropertyList> items = {}) {
        return PropertyList(Array(items));
    }
    static PropertyList dictionaryOf(std::initializer_list<Entry> entries = {}) {
        return PropertyList(Dictionary(entries));
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isString() const { return kind() == Kind::String; }
    bool isData() const { return kind() == Kind::Data; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }

    // Typed access; nullptr when the value is of another kind.
    const std::string* string() const { return std::get_if<std::string>(&value_); }
    const ::Data* data() const { return std::get_if<::Data>(&value_); }
    const Array* array() const { return std::get_if<Array>(&value_); }
    Array* array() { return std::get_if<Array>(&value_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }

    // The text of a string value, or the fallback for any other kind.
    std::string stringValue(const std::string& fallback = std::string()) const;

    // Dictionary access. objectForKey answers nullptr for a missing key or a non-dictionary.
    const PropertyList* objectForKey(const std::string& key) const;
    // Sets or replaces the value; a new key goes to the end. A non-dictionary becomes an
    // empty dictionary first.
    void setObject(PropertyList value, const std::string& key);
    bool removeObjectForKey(const std::string& key);

    // Entries of an array or dictionary, bytes of data or of a string.
    size_t count() const;

    bool operator==(const PropertyList& other) const = default;

private:
    std::variant<std::string, ::Data, Array, Dictionary> value_;
};
