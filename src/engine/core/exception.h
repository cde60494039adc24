#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Velder {

/// The root of all programming errors. Failures that are expected at run time travel as values instead.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An empty or freed handle was followed.
class NullReferenceException : public Exception {
public:
    using Exception::Exception;
};

class ArgumentException : public Exception {
public:
    using Exception::Exception;
};

/// A required argument was missing; it names the parameter.
class ArgumentNullException : public ArgumentException {
public:
    ArgumentNullException(std::string paramName, const std::string& message)
        : ArgumentException(message), _paramName(std::move(paramName)) {}

    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

class OutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class KeyNotFoundException : public Exception {
public:
    using Exception::Exception;
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class InvalidCastException : public Exception {
public:
    using Exception::Exception;
};

class NotSupportedException : public Exception {
public:
    using Exception::Exception;
};

/// A text or a data file is not in the form that its reader expects.
class FormatException : public Exception {
public:
    using Exception::Exception;
};

class IOException : public Exception {
public:
    using Exception::Exception;
};

class EndOfStreamException : public IOException {
public:
    using IOException::IOException;
};

} // namespace Velder
