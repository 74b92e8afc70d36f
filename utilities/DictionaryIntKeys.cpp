/*
 * Forwards integer keys to the string-key calls through std::to_string, so -3 becomes "-3", and 7
 * does not find an entry under "07".
 */
#include "utilities/DictionaryIntKeys.h"

#include <string>
#include <utility>

const PropertyList* objectForIntKey(const PropertyList& dictionary, int key) {
    return dictionary.objectForKey(std::to_string(key));
}

void setObjectForIntKey(PropertyList& dictionary, PropertyList value, int key) {
    dictionary.setObject(std::move(value), std::to_string(key));
}

bool removeObjectForIntKey(PropertyList& dictionary, int key) {
    return dictionary.removeObjectForKey(std::to_string(key));
}
