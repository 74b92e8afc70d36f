#pragma once

#include "platform/foundation/Data.h"
#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <vector>

class Pasteboard;

// The party that declared a pasteboard's types. It is asked for the data of a type only when
// a reader first wants it.
class PasteboardOwner {
public:
    virtual ~PasteboardOwner() = default;
    // Puts the data of the type on the pasteboard (setData or setPropertyList).
    virtual void provideDataForType(Pasteboard& pasteboard, const std::string& type) = 0;
    // Another declaration replaced this owner's.
    virtual void pasteboardChangedOwner(Pasteboard&) {}
};

// A place to put data of declared types for other parts of the program or other programs to
// read. Property lists travel as their OpenStep text.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Replaces the contents with the types, in order of preference, and the owner (not owned;
    // it must stay alive while it owns the pasteboard, or be nullptr when the data is set at
    // once). Answers the new change count.
    virtual int declareTypes(const std::vector<std::string>& types, PasteboardOwner* owner) = 0;
    virtual std::vector<std::string> types() = 0;
    virtual int changeCount() const = 0;

    // Only declared types take data; false otherwise.
    virtual bool setData(const Data& data, const std::string& type) = 0;
    // The data of the type, asking the owner for it the first time; nothing when the type is
    // not declared or the owner provided nothing.
    virtual std::optional<Data> dataForType(const std::string& type) = 0;

    // The first of the types, in the given order, that the pasteboard holds.
    std::optional<std::string> availableTypeFromArray(const std::vector<std::string>& types);

    bool setPropertyList(const PropertyList& value, const std::string& type);
    // Nothing when the data is missing or is no property list.
    std::optional<PropertyList> propertyListForType(const std::string& type);
    bool setString(const std::string& text, const std::string& type);
    std::optional<std::string> stringForType(const std::string& type);
};
