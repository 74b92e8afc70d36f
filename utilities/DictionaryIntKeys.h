#pragma once

#include "platform/foundation/PropertyList.h"

// Integer keys on property-list dictionaries. Numbers live in property lists as their texts, so
// an integer key is its decimal string: setObjectForIntKey(d, v, 7) stores under "7", and
// objectForIntKey(d, 7) finds an entry stored under "7" however it was set.
const PropertyList* objectForIntKey(const PropertyList& dictionary, int key);
void setObjectForIntKey(PropertyList& dictionary, PropertyList value, int key);
bool removeObjectForIntKey(PropertyList& dictionary, int key);
