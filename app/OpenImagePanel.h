#pragma once

#include <string>
#include <vector>

// The Open panel of the File menu: several pictures at once, titled by the localized text of
// "OpenFile", starting in the home folder, offering every type a document can be read from.
// The chosen paths in the panel's order; none on Cancel.
std::vector<std::string> runOpenImagePanel();
