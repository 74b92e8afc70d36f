#pragma once

#include "diagnostics/LineBuffer.h"

// The two forms of a backtrace line. Both build the line without allocating.

// When the (mangled) symbol names a member function of a class, appends the method form
// "-[Class method]" and answers true; otherwise appends nothing and answers false. "+" marks
// the class operations of QVError, the only class of class operations whose frames a report
// shows: a symbol does not tell a static member function from an instance one. A method that
// takes parameters ends in " Unknown method": their values are passed in registers and are
// gone by the time the stack is walked. Names the reader cannot take apart safely (templates,
// operators, local classes, anonymous namespaces) are not methods here.
bool appendMethodLine(const char* symbol, LineBuffer& line);

// Appends "function (0x……, 0x……, 0x……, 0x……)" with the four words, six hexadecimal digits at
// least each.
void appendFunctionLine(const unsigned long (&words)[4], LineBuffer& line);
