#pragma once
// What a decoder, parser or file helper gives back: its value, or an Error
// that says what is wrong and where. Bad outside input is an outcome these
// functions expect, so it is never an exception; README.md ("Errors") has the
// rule for every kind of API.
//
//   Result<JsonData> doc = ParseJson(text);
//   if (!doc) return Error("settings: " + doc.error().message());
//   Use(*doc);
//
// Both types are [[nodiscard]]: a result nobody looks at is a fault nobody
// hears of. Status is the result of an operation without a value.

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

class Error {
 public:
  // `code` is the system's reason when there is one (the errno of a file
  // operation), for callers that act on it; the message already says it.
  explicit Error(std::string message, std::error_code code = {}) : message_(std::move(message)), code_(code) {}

  const std::string& message() const noexcept { return message_; }
  const std::error_code& code() const noexcept { return code_; }

 private:
  std::string message_;
  std::error_code code_;
};

std::ostream& operator<<(std::ostream& out, const Error& error);

// Reading the value of a result that holds an error, or the error of one that
// holds a value: a fault of the caller, not of the input.
class BadResultAccess : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace result_detail {
[[noreturn]] void ThrowNoValue(const Error& error);
[[noreturn]] void ThrowNoError();
}  // namespace result_detail

template <class T>
class [[nodiscard]] Result {
  static_assert(!std::is_reference_v<T> && !std::is_same_v<std::remove_cv_t<T>, Error>,
                "a Result holds a value of its own");

 public:
  using value_type = T;

  template <class U = T>
    requires(std::is_convertible_v<U&&, T> && !std::is_same_v<std::remove_cvref_t<U>, Result> &&
             !std::is_same_v<std::remove_cvref_t<U>, Error>)
  Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const noexcept { return state_.index() == 0; }
  bool has_value() const noexcept { return ok(); }
  explicit operator bool() const noexcept { return ok(); }

  T& value() & {
    Check();
    return *std::get_if<0>(&state_);
  }
  const T& value() const& {
    Check();
    return *std::get_if<0>(&state_);
  }
  T&& value() && {
    Check();
    return std::move(*std::get_if<0>(&state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  template <class U>
  T value_or(U&& fallback) const& {
    return ok() ? *std::get_if<0>(&state_) : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U>
  T value_or(U&& fallback) && {
    return ok() ? std::move(*std::get_if<0>(&state_)) : static_cast<T>(std::forward<U>(fallback));
  }

  const Error& error() const {
    if (ok()) result_detail::ThrowNoError();
    return *std::get_if<1>(&state_);
  }

 private:
  void Check() const {
    if (!ok()) result_detail::ThrowNoValue(*std::get_if<1>(&state_));
  }

  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;  // success
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const noexcept { return !error_.has_value(); }
  explicit operator bool() const noexcept { return ok(); }

  const Error& error() const {
    if (ok()) result_detail::ThrowNoError();
    return *error_;
  }

 private:
  std::optional<Error> error_;
};

using Status = Result<void>;

}  // namespace platform
