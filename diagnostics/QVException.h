#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

// An exception with a name and a reason, and the process-wide state of exception reporting:
// the crash alert's texts, whether every exception is reported when raised, and the handler
// of exceptions nobody catches (a std::terminate handler).
//
// A class of its own derives through QVExceptionOf, which throws it as that class:
//
//     class IndexException : public QVExceptionOf<IndexException> {
//     public:
//         explicit IndexException(int index)
//             : QVExceptionOf("NSRangeException", "index beyond bounds"), index_(index) {}
//         int index() const { return index_; }
//     private:
//         int index_;
//     };
//
//     IndexException(3).raise();  // caught by a handler of IndexException, index 3 and all
class QVException : public std::exception {
public:
    // Runs the crash alert: title, message, default button, alternate button. Answers true
    // when the user chose the alternate button. An empty default button text leaves the
    // panel's own.
    using AlertPanel = std::function<bool(const std::string& title, const std::string& message,
                                          const std::string& defaultButton,
                                          const std::string& alternateButton)>;

    QVException(std::string name, std::string reason);

    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }
    const char* what() const noexcept override { return reason_.c_str(); }
    // True when it was reported as it was raised.
    bool wasReported() const { return reported_; }

    // Reports the exception first when every exception is to be reported, then throws it as
    // the object's own class (through throwSelf).
    [[noreturn]] void raise();

    // Done once, on first use of any of the class operations: remembers the terminate handler
    // in place, then catches uncaught exceptions and reports only those.
    static void initialize();
    static void setExceptionMessages(std::optional<std::string> title,
                                     std::optional<std::string> message,
                                     std::optional<std::string> button);
    // True installs handleUncaught as the terminate handler; false puts back the one it replaced.
    static void catchUncaughtExceptions(bool flag);
    static void catchAllExceptions(bool flag);
    static void reportException(const std::exception& exception);
    // The application's alert panel; without one no alert is shown.
    static void setAlertPanel(AlertPanel panel);

protected:
    // Throws a copy of this object as its own class; QVExceptionOf implements it. Reached by
    // an object of a derived class that does not, it logs an error naming that class, whose
    // state is then cut off: the copy thrown is a plain QVException.
    [[noreturn]] virtual void throwSelf() const;

private:
    std::string name_;
    std::string reason_;
    bool reported_ = false;
};

// The base of an exception class of one's own: raise() throws it as Derived, state and all.
template <class Derived>
class QVExceptionOf : public QVException {
protected:
    using QVException::QVException;
    [[noreturn]] void throwSelf() const override { throw static_cast<const Derived&>(*this); }
};

// Logs the exception (its name, and its description) with a backtrace, then shows the crash
// alert. A report made while another is in progress is dropped.
void reportException(const std::exception& exception);
void reportException(const std::string& name, const std::string& description);

// The terminate handler: reports the exception in flight unless it was reported when raised,
// then hands over to the terminate handler that was in place before.
[[noreturn]] void handleUncaught();

// The crash alert, when its title is set: the alternate button "Exit" ends the process with
// status 0; the default button returns.
void __reportCrash();
