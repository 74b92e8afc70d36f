#pragma once

// Crash reporting for the desktop program, switched on once at start-up before anything else
// runs: fatal signals and uncaught exceptions are reported with a backtrace to the log and to
// the crash log file, and an uncaught exception asks in an alert whether to continue or exit.
void setUpCrashReporting();

// The alert's texts.
inline constexpr const char* exceptionPanelTitle = "Program Exception";
inline constexpr const char* exceptionPanelButton = "Continue";
const char* exceptionPanelMessage();
