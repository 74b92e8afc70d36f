#pragma once

#include "platform/foundation/PropertyList.h"

#include <string>

// The OpenStep text form of a property list, indented four blanks a level:
//   {
//       key = value;
//       list = (
//           one,
//           "two words"
//       );
//       bytes = <0a1b2c3d 4e>;
//   }
// Strings are bare words where the text is one, quoted and escaped otherwise. The text reads
// back with parsePropertyList as an equal value.
std::string writePropertyList(const PropertyList& value);

// True when the text can stand unquoted: not empty, only bare-word characters, and not
// opening with "//", which reads as a comment.
bool isBareWord(const std::string& text);

// The text as a property-list string: bare when it is a bare word, else between double quotes
// with \" \\ and control characters escaped. Other bytes, UTF-8 included, stand as they are.
std::string quotedPropertyListString(const std::string& text);
