#pragma once

#include <span>

// The signals crash reporting knows, with the text its reports use and whether a crash
// handler is installed for them.
struct SignalEntry {
    int number;
    bool handled;
    const char* text;
};

// The table in lookup order. Numbers are the running system's; a signal the system lacks
// has no row.
std::span<const SignalEntry> signalTable();

// The text of the first row with the number, or "Unrecognized Signal".
const char* signalText(int number);

// The crash handler: writes "Caught signal #<n> "<text>"" and a backtrace to the log, then
// lets the signal end the process with its default action. Async-signal-safe.
void handle_signal(int number);
