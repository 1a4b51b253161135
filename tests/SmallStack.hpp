#pragma once
// Runs a piece of test work on a thread with a deliberately small stack, so that any
// operation that recurses once per node, limb or element overflows quickly instead of
// hiding in the main thread's large stack. Exceptions and failed assertions in the work
// are reported on the calling thread.
#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace test_stack {

inline constexpr std::size_t kSmallStackBytes = 256 * 1024;

// Calls work() on a new thread whose stack is stackBytes large and waits for it. An
// exception thrown by the work is rethrown here.
inline void runOnSmallStack(const std::function<void()>& work,
                            std::size_t stackBytes = kSmallStackBytes) {
  struct Job {
    const std::function<void()>* work;
    std::exception_ptr failure;
  } job{&work, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stackBytes);
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attributes,
      [](void* raw) -> void* {
        auto* running = static_cast<Job*>(raw);
        try {
          (*running->work)();
        } catch (...) {
          running->failure = std::current_exception();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (created != 0) {
    throw std::runtime_error("cannot start a small-stack thread: error " + std::to_string(created));
  }
  pthread_join(thread, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace test_stack
