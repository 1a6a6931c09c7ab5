#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/stack_trace.h"

namespace platform {

/// The base of every exception of ours: the exact message, and the stack of the place that threw.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);

    const StackTrace& stack() const { return stack_; }
    /// What the log shows under the message.
    virtual std::string StackText() const { return stack_.ToString(); }

private:
    StackTrace stack_;
};

/// An argument that the operation cannot accept.
class ArgumentError : public Error {
public:
    using Error::Error;
};

/// An index, size or count outside its range.
class OutOfRangeError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

/// The same, naming the parameter that held it.
class ArgumentOutOfRangeError : public OutOfRangeError {
public:
    ArgumentOutOfRangeError(std::string parameter, const std::string& message)
        : OutOfRangeError(message), parameter_(std::move(parameter)) {}

    const std::string& parameter() const { return parameter_; }

private:
    std::string parameter_;
};

/// A key that a map does not hold.
class KeyNotFoundError : public Error {
public:
    using Error::Error;
};

/// A call that the object's present state does not allow.
class InvalidOperationError : public Error {
public:
    using Error::Error;
};

/// A reference was used that is null, or whose object has been destroyed.
class MissingObjectError : public Error {
public:
    using Error::Error;
};

/// A value that does not convert to the type asked for.
class ConversionError : public Error {
public:
    using Error::Error;
};

/// Text or bytes that do not follow their format.
class FormatError : public Error {
public:
    using Error::Error;
};

/// The file system refused.
class IoError : public Error {
public:
    using Error::Error;
};

/// The stack of the throw as text. Empty for an exception that is not an `Error`.
std::string StackOf(const std::exception& exception);

}  // namespace platform
