#pragma once

#include <vector>

#include "platform/foundation/PropertyList.h"

// A key-value list in insertion order in which a key may occur more than once. Lookup and
// removal take the first equal key. Integer keys are their decimal strings.
class QVDoubleArray {
public:
    void setObject(PropertyList value, PropertyList key);
    void setObjectForIntKey(PropertyList value, int key);

    // nullptr when the key is absent.
    const PropertyList* objectForKey(const PropertyList& key) const;
    const PropertyList* objectForIntKey(int key) const;

    // Nothing happens when the key is absent.
    void removeObjectForKey(const PropertyList& key);
    void removeObjectForIntKey(int key);

    const std::vector<PropertyList>& allKeys() const { return keys_; }
    const std::vector<PropertyList>& allObjects() const { return values_; }
    size_t count() const { return keys_.size(); }
    void empty();

private:
    std::vector<PropertyList> keys_;
    std::vector<PropertyList> values_;  // values_[i] belongs to keys_[i]
};
