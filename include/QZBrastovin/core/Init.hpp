#pragma once
// The module-initialiser protocol, the core library's own initialiser, constant slots
// that live for the whole process, and a process-wide record of module construction.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Outcome.hpp>

// The core facilities' initialiser: the first import of every module. Does its work on the
// first call only; every later call answers success at once.
QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_core(bool builtin);

namespace QZBrastovin::core {

using Initializer = Outcome<void> (*)(bool builtin);

// Names of the modules in the order in which they built their constants ("core" first).
QZBRASTOVIN_EXPORT const std::vector<std::string>& constructionLog();
QZBRASTOVIN_EXPORT void recordConstruction(std::string_view module);

// The protocol: answer success at once when already started; otherwise set the flag, run
// the imports in order (the first failure is answered unchanged and nothing is built), then
// build the module's constants.
template <class Build>
Outcome<void> initializeModule(bool& initialised, bool builtin, std::string_view module,
                               std::initializer_list<Initializer> imports, Build&& build) {
  if (initialised) return Outcome<void>::success();
  initialised = true;
  for (Initializer import : imports) {
    Outcome<void> outcome = import(builtin);
    if (!outcome.ok()) return outcome;
  }
  recordConstruction(module);
  std::forward<Build>(build)();
  return Outcome<void>::success();
}

// A module constant: empty until its initialiser fills it, then immutable and never freed.
template <class T>
class Constant {
 public:
  constexpr explicit Constant(const char* name) noexcept : name_(name) {}
  void set(T value) { value_ = new T(std::move(value)); }  // lives for the process
  bool ready() const noexcept { return value_ != nullptr; }
  const T& get() const {
    if (value_ == nullptr) {
      throw std::logic_error(std::string(name_) + " read before its module was initialised");
    }
    return *value_;
  }

 private:
  const char* name_;
  const T* value_ = nullptr;
};

}  // namespace QZBrastovin::core
