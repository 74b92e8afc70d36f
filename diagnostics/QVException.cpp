/*
 * Reports exceptions with a backtrace at one of two moments: as they are raised, when that is
 * switched on, or when nobody catches them and the terminate handler runs. Both ways meet in the
 * free reportException functions, which write the log lines and then run the alert. The settings
 * live in one process-wide state, which the static class operations set up through initialize; the
 * free functions read it as it stands.
 */
#include "diagnostics/QVException.h"

#include "diagnostics/CrashLog.h"
#include "diagnostics/QVError.h"
#include "platform/foundation/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

struct ExceptionState {
    bool initialized = false;
    std::terminate_handler previousHandler = nullptr;
    std::optional<std::string> title;
    std::optional<std::string> body;
    std::optional<std::string> button;
    bool all = false;
    bool isReporting = false;
    QVException::AlertPanel alertPanel;
};

// A local static is built on the first call, so exceptions raised while other globals are still
// being constructed find it ready.
ExceptionState& state() {
    static ExceptionState instance;
    return instance;
}

std::string demangled(const char* typeName) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeName, nullptr, nullptr, &status), &std::free);
    // A type name that cannot be demangled is reported in its raw form.
    return status == 0 && name ? std::string(name.get()) : std::string(typeName);
}

std::string exceptionName(const std::exception& exception) {
    if (auto* own = dynamic_cast<const QVException*>(&exception)) return own->name();
    return demangled(typeid(exception).name());
}

}  // namespace

QVException::QVException(std::string name, std::string reason)
    : name_(std::move(name)), reason_(std::move(reason)) {}

void QVException::raise() {
    initialize();
    if (state().all) {
        // Set before the throw because throwSelf throws a copy: the copy carries the flag, and
        // handleUncaught then skips a second report.
        reported_ = true;
        ::reportException(*this);
    }
    throwSelf();
    std::terminate();  // only an override of throwSelf that returns gets here
}

void QVException::throwSelf() const {
    if (typeid(*this) != typeid(QVException))
        log("Error: %s has no throwSelf of its own and is thrown as a plain QVException",
            demangled(typeid(*this).name()).c_str());
    throw *this;
}

void QVException::initialize() {
    ExceptionState& s = state();
    if (s.initialized) return;
    // Must come before the two calls below, which call initialize themselves and would otherwise
    // recurse without end.
    s.initialized = true;
    s.previousHandler = std::get_terminate();
    catchUncaughtExceptions(true);
    catchAllExceptions(false);
}

void QVException::setExceptionMessages(std::optional<std::string> title,
                                       std::optional<std::string> message,
                                       std::optional<std::string> button) {
    initialize();
    ExceptionState& s = state();
    s.title = std::move(title);
    s.body = std::move(message);
    s.button = std::move(button);
}

void QVException::catchUncaughtExceptions(bool flag) {
    initialize();
    std::set_terminate(flag ? handleUncaught : state().previousHandler);
}

void QVException::catchAllExceptions(bool flag) {
    initialize();
    state().all = flag;
}

void QVException::reportException(const std::exception& exception) {
    initialize();
    ::reportException(exception);
}

void QVException::setAlertPanel(AlertPanel panel) {
    initialize();
    state().alertPanel = std::move(panel);
}

void reportException(const std::exception& exception) {
    reportException(exceptionName(exception), exception.what());
}

void reportException(const std::string& name, const std::string& description) {
    ExceptionState& s = state();
    // The alert panel runs inside a report, and an exception raised there would otherwise start
    // another report and another alert.
    if (s.isReporting) return;
    // Through the crash log, so that the report also reaches the crash log file.
    crashLog("");
    crashLog(("Caught Exception: " + name + " -- " + description).c_str());
    crashLog("");
    // Cleared on the way out even when the alert panel throws, so later reports still happen.
    struct Reporting {
        bool& flag;
        explicit Reporting(bool& f) : flag(f) { flag = true; }
        ~Reporting() { flag = false; }
    } reporting(s.isReporting);
    // Besides printing, this leaves the crash handlers installed, even if they were off before the
    // report.
    QVError::backtrace();
    crashLog("");
    __reportCrash();
}

void handleUncaught() {
    if (std::exception_ptr current = std::current_exception()) {
        try {
            // Rethrowing is how the handler learns the type. QVException has to be caught ahead of
            // std::exception, its base, or the check for an earlier report would be passed over.
            std::rethrow_exception(current);
        } catch (const QVException& exception) {
            if (!exception.wasReported()) reportException(exception);
        } catch (const std::exception& exception) {
            reportException(exception);
        } catch (...) {
            const std::type_info* type = abi::__cxa_current_exception_type();
            reportException(type ? demangled(type->name()) : std::string("unknown exception"), "");
        }
    }
    std::terminate_handler previous = state().previousHandler;
    // The comparison keeps the handler from calling itself. The abort covers a missing previous
    // handler and one that returns.
    if (previous && previous != handleUncaught) previous();
    std::abort();
}

void __reportCrash() {
    ExceptionState& s = state();
    // The title and the panel are both required; a missing message or button text is passed as an
    // empty string.
    if (!s.title || !s.alertPanel) return;
    if (s.alertPanel(*s.title, s.body.value_or(""), s.button.value_or(""), "Exit")) std::exit(0);
}
