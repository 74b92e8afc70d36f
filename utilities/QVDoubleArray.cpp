/*
 * Keeps keys and values in two vectors that grow and shrink together, so an index found in one
 * serves the other. The integer-key calls convert the key and pass it on.
 */
#include "utilities/QVDoubleArray.h"

#include <algorithm>
#include <string>
#include <utility>

void QVDoubleArray::setObject(PropertyList value, PropertyList key) {
    // Appended without a search: after a second value for an equal key, lookup still answers the
    // older one until that is removed.
    keys_.push_back(std::move(key));
    values_.push_back(std::move(value));
}

void QVDoubleArray::setObjectForIntKey(PropertyList value, int key) {
    setObject(std::move(value), std::to_string(key));
}

const PropertyList* QVDoubleArray::objectForKey(const PropertyList& key) const {
    auto found = std::find(keys_.begin(), keys_.end(), key);
    // The pointer leads into values_, so adding or removing entries can invalidate it.
    return found == keys_.end() ? nullptr : &values_[found - keys_.begin()];
}

const PropertyList* QVDoubleArray::objectForIntKey(int key) const {
    return objectForKey(std::to_string(key));
}

void QVDoubleArray::removeObjectForKey(const PropertyList& key) {
    auto found = std::find(keys_.begin(), keys_.end(), key);
    if (found == keys_.end()) return;
    // The value goes first, because erasing the key would invalidate found, which supplies the
    // index.
    values_.erase(values_.begin() + (found - keys_.begin()));
    keys_.erase(found);
}

void QVDoubleArray::removeObjectForIntKey(int key) { removeObjectForKey(std::to_string(key)); }

void QVDoubleArray::empty() {
    keys_.clear();
    values_.clear();
}
