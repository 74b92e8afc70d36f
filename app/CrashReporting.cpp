/*
 * Hands the alert's texts and a callback that runs the alert to the exception classes and names
 * the crash log file, all before QVError::setup() is called.
 */
#include "app/CrashReporting.h"

#include <string>

#include "diagnostics/CrashLog.h"
#include "diagnostics/QVError.h"
#include "platform/foundation/Log.h"
#include "platform/gui/AlertPanel.h"

const char* exceptionPanelMessage() {
    // Static because the caller gets a pointer into the string, which has to stay valid after the
    // return.
    static const std::string message =
        "An exception was raised; a program backtrace can be found in  the Console. Continuation of the "
        "program may be possible but unstable.\n\nPlease submit the backtrace -- together with a "
        "desctription of what happened -- to " CLARIVO_BUG_REPORT_ADDRESS ".";
    return message.c_str();
}

void setUpCrashReporting() {
    QVError::setExceptionMessages(exceptionPanelTitle, exceptionPanelMessage(), exceptionPanelButton);
    QVException::setAlertPanel([](const std::string& title, const std::string& message,
                                  const std::string& defaultButton, const std::string& alternateButton) {
        // True stands for the alternate button alone; the default button and any other answer give
        // false.
        return AlertPanel::run({title, message, defaultButton, alternateButton, ""}) == AlertPanel::Answer::Alternate;
    });
    const std::string file = defaultCrashLogPath();
    // An empty path skips the crash log without a word, and a file that cannot be set is only
    // logged; the set-up goes on in both cases.
    if (!file.empty() && !setCrashLogFile(file)) log("Cannot open the crash log %s", file.c_str());
    QVError::setup();
    QVError::catchAllExceptions(false);
}
