#include "platform/gui/Application.h"

#include <clocale>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

Application::Application(int& argc, char** argv) : application_(argc, argv) {
    QApplication::setApplicationName("Clarivo");
    // QApplication adopts the user's locale; numbers we write and read ("%.1f" field texts,
    // property lists) always use the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    RunLoop::setCurrent(&runLoop_);
    QObject::connect(&application_, &QCoreApplication::aboutToQuit, [] {
        NotificationCenter::defaultCenter().postNotification(NSApplicationWillTerminateNotification, nullptr);
        UserDefaults::standardUserDefaults().synchronize();
    });
}

Application::~Application() {
    if (&RunLoop::current() == &runLoop_) RunLoop::setCurrent(nullptr);
}

int Application::run() { return QApplication::exec(); }

void Application::terminate(int status) { QApplication::exit(status); }
