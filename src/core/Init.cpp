#include <QZBrastovin/core/Init.hpp>

#include "InitDetail.hpp"

namespace QZBrastovin::core {

namespace detail {

std::optional<Error>& injectedCoreFailure() {
  static std::optional<Error> failure;
  return failure;
}

std::exception_ptr& injectedCoreException() {
  static std::exception_ptr exception;
  return exception;
}

std::optional<bool>& coreStartupFlag() {
  static std::optional<bool> flag;
  return flag;
}

}  // namespace detail

namespace {
std::vector<std::string>& mutableLog() {
  static auto* log = new std::vector<std::string>();  // kept for the whole process
  return *log;
}
bool coreInitialised = false;
}  // namespace

const std::vector<std::string>& constructionLog() {
  return mutableLog();
}

void recordConstruction(std::string_view module) {
  mutableLog().emplace_back(module);
}

}  // namespace QZBrastovin::core

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_core(bool builtin) {
  using namespace QZBrastovin::core;
  if (coreInitialised) return Outcome<void>::success();
  coreInitialised = true;
  detail::coreStartupFlag() = builtin;
  if (detail::injectedCoreException()) std::rethrow_exception(detail::injectedCoreException());
  if (detail::injectedCoreFailure()) return Outcome<void>::failure(*detail::injectedCoreFailure());
  recordConstruction("core");
  return Outcome<void>::success();
}
