/*
 * Holds the parts of the value that need more than a variant access: merging repeated keys,
 * finding, setting and removing dictionary entries, and counting. Dictionaries are vectors of
 * pairs, so order is kept and each lookup is a linear scan. The constructor and setObject keep
 * keys unique, which lets lookup and removal stop at the first match.
 */
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <unordered_map>

PropertyList::PropertyList(Dictionary entries) : value_(Dictionary()) {
    // A repeated key keeps its first place and its last value, as setting them in turn would.
    // The index keeps this linear for the long dictionaries a hostile file may hold.
    Dictionary& unique = std::get<Dictionary>(value_);
    unique.reserve(entries.size());
    std::unordered_map<std::string, size_t> index;
    for (Entry& entry : entries) {
        // The index maps a key to its place in unique: a=1, b=2, a=3 puts a at 0 and b at 1, then
        // overwrites place 0, leaving a=3, b=2.
        auto [place, added] = index.try_emplace(entry.first, unique.size());
        if (added)
            unique.push_back(std::move(entry));
        else
            unique[place->second].second = std::move(entry.second);
    }
}

std::string PropertyList::stringValue(const std::string& fallback) const {
    const std::string* text = string();
    return text ? *text : fallback;
}

// The pointer leads into the dictionary's vector, so a later setObject or removeObjectForKey on
// this value can leave it dangling.
const PropertyList* PropertyList::objectForKey(const std::string& key) const {
    const Dictionary* entries = dictionary();
    if (!entries) return nullptr;
    for (const Entry& entry : *entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

void PropertyList::setObject(PropertyList value, const std::string& key) {
    if (!isDictionary()) value_ = Dictionary();
    Dictionary& entries = std::get<Dictionary>(value_);
    for (Entry& entry : entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries.emplace_back(key, std::move(value));
}

bool PropertyList::removeObjectForKey(const std::string& key) {
    Dictionary* entries = std::get_if<Dictionary>(&value_);
    if (!entries) return false;
    auto found = std::find_if(entries->begin(), entries->end(),
                              [&](const Entry& entry) { return entry.first == key; });
    if (found == entries->end()) return false;
    entries->erase(found);
    return true;
}

size_t PropertyList::count() const {
    switch (kind()) {
        case Kind::String: return string()->size();
        case Kind::Data: return data()->size();
        case Kind::Array: return array()->size();
        case Kind::Dictionary: return dictionary()->size();
    }
    return 0;
}
