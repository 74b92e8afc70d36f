#pragma once

// The operating system's version as a number of three decimal digits (4.2 → 420, 6.8.0 → 680),
// from the kernel's release text.
int NSVersion();

// The first three decimal digits of the text, other characters skipped, ending early at the
// first white space after a digit; a missing digit counts as 0 ("5" → 500), no digits give 0.
int decodeVersion(const char* text);
