/*
 * Carries the details of a failed check as an exception and raises it through one handler.
 */
#include "platform/foundation/InternalInconsistencyException.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"

#include <cstdarg>

InternalInconsistencyException::InternalInconsistencyException(std::string method, std::string object,
                                                               std::string file, std::string description)
    : method_(std::move(method)),
      object_(std::move(object)),
      file_(std::move(file)),
      description_(std::move(description)) {
    // Built once here so that what() can return a pointer into the exception itself, without
    // formatting or allocating.
    message_ = format("*** Assertion failure in %s, object %s, file %s: %s", method_.c_str(), object_.c_str(),
                      file_.c_str(), description_.c_str());
}

void handleFailureInMethod(const std::string& method, const std::string& object, const std::string& file,
                           const char* description, ...) {
    va_list args;
    va_start(args, description);
    std::string text = formatv(description, args);
    va_end(args);
    InternalInconsistencyException exception(method, object, file, text);
    // Logged before the throw, so a line remains even if a caller catches and discards the
    // exception.
    logLine(exception.what());
    throw exception;
}
