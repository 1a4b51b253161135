// A test-only preload library for the programs: it watches and steers their fwrite calls on
// standard output, as the environment asks. Calls that write no bytes pass unseen: a C++ runtime
// flushing its own streams at exit makes them (libc++'s does).
//   QZB_PROBE_LOG=path         every fwrite on standard output is appended to the file as its
//                              byte count, ':' and the bytes
//   QZB_PROBE_FAIL_CALL=n      the n-th fwrite on standard output writes nothing and answers 0
//                              with errno ENOSPC
//   QZB_PROBE_LINE_BUFFERED=1  standard output is line-buffered from the start
//   QZB_PROBE_STALE_ERROR=1    standard output starts with its error indicator set, as a
//                              failed read leaves it
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Fwrite = std::size_t (*)(const void*, std::size_t, std::size_t, std::FILE*);

long stdoutCalls = 0;

bool enabled(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

void writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void logCall(const void* data, std::size_t bytes) {
  const char* path = std::getenv("QZB_PROBE_LOG");
  if (path == nullptr) return;
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  char count[32];
  const int length = std::snprintf(count, sizeof count, "%zu:", bytes);
  writeAll(fd, count, static_cast<std::size_t>(length));
  writeAll(fd, static_cast<const char*>(data), bytes);
  close(fd);
}

[[gnu::constructor]] void prepareStdout() {
  if (enabled("QZB_PROBE_LINE_BUFFERED")) std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  if (enabled("QZB_PROBE_STALE_ERROR")) (void)std::fgetc(stdout);  // stdout cannot be read
}

}  // namespace

extern "C" std::size_t fwrite(const void* data, std::size_t size, std::size_t count,
                              std::FILE* stream) {
  static const auto real = reinterpret_cast<Fwrite>(dlsym(RTLD_NEXT, "fwrite"));
  if (stream != stdout || size * count == 0) return real(data, size, count, stream);
  ++stdoutCalls;
  logCall(data, size * count);
  const char* failCall = std::getenv("QZB_PROBE_FAIL_CALL");
  if (failCall != nullptr && std::atol(failCall) == stdoutCalls) {
    errno = ENOSPC;
    return 0;
  }
  return real(data, size, count, stream);
}
