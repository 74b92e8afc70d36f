#pragma once

#include <QApplication>

#include <string>

#include "platform/gui/QtRunLoop.h"

// Posted (object nil) when the application is about to terminate, however it ends: from Quit,
// after the last window closed, or when the desktop session ends. The user defaults are
// written out right after it.
inline const std::string NSApplicationWillTerminateNotification = "NSApplicationWillTerminateNotification";

// The program's Qt application and event loop. While it exists, its run loop is the current
// one, so delayed performs run from Qt's loop.
class Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop until the program quits; answers the exit status.
    int run();
    // Ends the event loop with the status.
    void terminate(int status = 0);

    QtRunLoop& runLoop() { return runLoop_; }

private:
    QApplication application_;
    QtRunLoop runLoop_;
};
