#pragma once
// The exceptions that test-only programs throw out of an initialiser or a main action, chosen
// by name so that one program covers every kind the library can throw, and the kinds that carry
// no text: a std::exception whose what() is null and one that is no std::exception at all.
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>
#include <variant>

namespace process_test {

// A std::exception without a text: its what() answers null.
struct NullWhat : std::exception {
  const char* what() const noexcept override { return nullptr; }
};

// The exception of the given kind, or none for an unknown name.
inline std::exception_ptr namedException(std::string_view kind) {
  if (kind == "logic_error") {
    return std::make_exception_ptr(
        std::logic_error("Main.reportLine1 read before its module was initialised"));
  }
  if (kind == "invalid_argument") {
    return std::make_exception_ptr(std::invalid_argument(
        "QZBrastovin::core::Nat: a negative value was given for a natural number"));
  }
  if (kind == "length_error") {
    return std::make_exception_ptr(std::length_error("number too large for GMP"));
  }
  if (kind == "bad_variant_access") return std::make_exception_ptr(std::bad_variant_access());
  if (kind == "bad_alloc") return std::make_exception_ptr(std::bad_alloc());
  if (kind == "null_what") return std::make_exception_ptr(NullWhat());
  if (kind == "int") return std::make_exception_ptr(42);
  return nullptr;
}

}  // namespace process_test
