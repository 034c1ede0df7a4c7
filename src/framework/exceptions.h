#pragma once
// Exceptions for programming errors: a caller broke a contract (a null or out-of-range
// argument, a duplicate or missing key, a cast to the wrong type, a base operation that
// must be overridden). They all derive from std::logic_error, so `catch (const
// std::logic_error&)` takes every one of them. Failures of the outside world (a
// missing file, a broken save) never throw: they log and return a neutral result.
//
//   throw ArgumentOutOfRange("capacity", "'capacity' must be non-negative");
//   throw ArgumentNull("key");
//   throw InvalidCast("int32", "std::string");
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <initializer_list>

namespace Tovu {

namespace detail {
// Joins message parts (appending keeps g++ 12 from a false -Wrestrict on "a" + string).
inline std::string Message(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}
}  // namespace detail

// The text of a caught exception, for a log line: what() of a std::exception, else
// "unknown error".
inline std::string WhatOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown error";
  }
}

// A bad argument; `paramName()` names the parameter.
class ArgumentError : public std::logic_error {
 public:
  ArgumentError(std::string_view paramName, const std::string& message)
      : std::logic_error(message), paramName_(paramName) {}
  const std::string& paramName() const noexcept { return paramName_; }

 private:
  std::string paramName_;
};

// An absent argument where one is required.
class ArgumentNull : public ArgumentError {
 public:
  explicit ArgumentNull(std::string_view paramName)
      : ArgumentError(paramName, detail::Message({"'", paramName, "' must not be absent"})) {}
  ArgumentNull(std::string_view paramName, const std::string& message) : ArgumentError(paramName, message) {}
};

class ArgumentOutOfRange : public ArgumentError {
 public:
  explicit ArgumentOutOfRange(std::string_view paramName)
      : ArgumentError(paramName, detail::Message({"'", paramName, "' is out of range"})) {}
  ArgumentOutOfRange(std::string_view paramName, const std::string& message) : ArgumentError(paramName, message) {}
};

class DuplicateKey : public std::logic_error {
 public:
  explicit DuplicateKey(const std::string& key) : std::logic_error(detail::Message({"an entry with the same key already exists: ", key})) {}
};

class KeyNotFound : public std::logic_error {
 public:
  explicit KeyNotFound(const std::string& key) : std::logic_error(detail::Message({"the key is not present: ", key})) {}
};

class NotImplemented : public std::logic_error {
 public:
  explicit NotImplemented(const std::string& what) : std::logic_error(detail::Message({what, " is not implemented"})) {}
};

// A value read as a type it does not have.
class InvalidCast : public std::logic_error {
 public:
  InvalidCast(std::string_view wanted, std::string_view actual)
      : std::logic_error(detail::Message({"cannot read a value of type '", actual, "' as '", wanted, "'"})) {}
  explicit InvalidCast(const std::string& message) : std::logic_error(message) {}
};

}  // namespace Tovu
