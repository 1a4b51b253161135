#pragma once
// Errors and success-or-failure results of initialisers and main actions.
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Text.hpp>

namespace QZBrastovin::core {

// An input/output failure: the C library's error number and its message for that number.
struct IoError {
  std::uint32_t code = 0;
  Text message;
  friend bool operator==(const IoError& a, const IoError& b) = default;
};

struct Error {
  std::variant<IoError, Text> detail;

  static Error io(std::uint32_t code, Text message) {
    return Error{IoError{code, std::move(message)}};
  }
  static Error message(Text text) { return Error{std::move(text)}; }
  // The text of the failure report: a message unchanged, or the phrase, error code and
  // message that the error number's kind calls for.
  QZBRASTOVIN_EXPORT Text describe() const;
  friend bool operator==(const Error& a, const Error& b) = default;
};

// Reading the value of a failure, or the error of a success, throws std::bad_variant_access.
template <class T>
class [[nodiscard]] Outcome {
 public:
  static Outcome success(T value) { return Outcome(std::in_place_index<0>, std::move(value)); }
  static Outcome failure(Error error) { return Outcome(std::in_place_index<1>, std::move(error)); }
  Outcome(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const noexcept { return state_.index() == 0; }
  const T& value() const { return std::get<0>(state_); }
  const Error& error() const { return std::get<1>(state_); }

 private:
  template <std::size_t I, class U>
  Outcome(std::in_place_index_t<I> tag, U&& v) : state_(tag, std::forward<U>(v)) {}
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Outcome<void> {
 public:
  static Outcome success() { return Outcome(); }
  static Outcome failure(Error error) { return Outcome(std::move(error)); }
  Outcome() = default;
  Outcome(Error error) : error_(std::move(error)) {}  // NOLINT

  bool ok() const noexcept { return !error_.has_value(); }
  void value() const {
    if (!ok()) throw std::bad_variant_access();
  }
  const Error& error() const {
    if (ok()) throw std::bad_variant_access();
    return *error_;
  }

 private:
  std::optional<Error> error_;
};

}  // namespace QZBrastovin::core
