#pragma once

#include <exception>
#include <string>

// Raised when a class finds its own state or its caller's arguments impossible (the platform's
// assertion failure). The operation that raised it does not continue.
class InternalInconsistencyException : public std::exception {
public:
    InternalInconsistencyException(std::string method, std::string object, std::string file,
                                   std::string description);

    const std::string& method() const { return method_; }
    const std::string& object() const { return object_; }
    const std::string& file() const { return file_; }
    const std::string& description() const { return description_; }

    // "*** Assertion failure in METHOD, object OBJECT, file FILE: DESCRIPTION"
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string method_, object_, file_, description_, message_;
};

// The assertion handler: logs the failure and raises it. The description is a printf format.
// Callers test their condition and call this when it fails.
[[noreturn]] void handleFailureInMethod(const std::string& method, const std::string& object,
                                        const std::string& file, const char* description, ...)
    __attribute__((format(printf, 4, 5)));
