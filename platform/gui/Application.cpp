#include "platform/gui/Application.h"

#include <QIcon>

#include <clocale>

#include "platform/foundation/Bundle.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

Application::Application(int& argc, char** argv) : application_(argc, argv) {
    QApplication::setApplicationName("Clarivo");
    // The desktop entry clarivo.desktop names the program and gives its windows their icon.
    QGuiApplication::setDesktopFileName("clarivo");
    QApplication::setWindowIcon(QIcon(QString::fromStdString(Bundle::mainBundle().pathForResource("clarivo", "png"))));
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
