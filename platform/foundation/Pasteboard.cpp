/*
 * Builds the typed conveniences on the virtual types, setData and dataForType, so an
 * implementation supplies only raw bytes. Strings are stored as their bytes, property lists as
 * written text that is parsed again on reading.
 */
#include "platform/foundation/Pasteboard.h"

#include "platform/foundation/PropertyListParser.h"
#include "platform/foundation/PropertyListWriter.h"

#include <algorithm>

std::optional<std::string> Pasteboard::availableTypeFromArray(const std::vector<std::string>& wanted) {
    std::vector<std::string> held = types();
    // The caller's order decides, not the declared one: wanted {A, B} against held {B, A} answers
    // A.
    for (const std::string& type : wanted)
        if (std::find(held.begin(), held.end(), type) != held.end()) return type;
    return std::nullopt;
}

bool Pasteboard::setPropertyList(const PropertyList& value, const std::string& type) {
    std::string text = writePropertyList(value);
    return setData(Data(text.begin(), text.end()), type);
}

std::optional<PropertyList> Pasteboard::propertyListForType(const std::string& type) {
    std::optional<Data> data = dataForType(type);
    if (!data) return std::nullopt;
    return parsePropertyList(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

bool Pasteboard::setString(const std::string& text, const std::string& type) {
    return setData(Data(text.begin(), text.end()), type);
}

std::optional<std::string> Pasteboard::stringForType(const std::string& type) {
    std::optional<Data> data = dataForType(type);
    // Missing data gives nothing, whereas data of zero bytes gives an empty string.
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}
