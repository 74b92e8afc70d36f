#pragma once

#include <string>

// The lines of crash and exception reports. Outside a signal handler they go through the
// platform log; inside one they are written straight to standard error in the log's line
// form ("YYYY-MM-DD HH:MM:SS.mmm program[pid] message"), without allocating or using stdio.

// One log line.
void crashLog(const char* message);

// Called by the signal handler before it writes anything: from now on lines bypass the
// platform log, which allocates.
void enterSignalContext();

// Done when handlers are installed, outside signal context: remembers the local time offset
// for the handler's time stamps.
void prepareCrashLog();

// From now on every report line is also appended, in the same form, to the file at path (made
// owner-only, its folder created when missing); an empty path stops that. False, and lines go
// to the log only, when the file cannot be opened.
bool setCrashLogFile(const std::string& path);

// $XDG_STATE_HOME/Clarivo/Crash.log, else ~/.local/state/Clarivo/Crash.log; empty when neither
// folder is known.
std::string defaultCrashLogPath();
