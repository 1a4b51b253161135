#include "tests/ChildProcess.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>

#include "tests/ProcessIo.hpp"

namespace child_process {
namespace {

// The child's report is a sequence of fields, each its length in eight bytes, then its bytes:
// the answer, then a file, a line and a message for each failure.
void appendField(std::string& report, const std::string& field) {
  const std::uint64_t size = field.size();
  report.append(reinterpret_cast<const char*>(&size), sizeof size);
  report.append(field);
}

bool takeField(const std::string& report, std::size_t& at, std::string& field) {
  std::uint64_t size = 0;
  if (report.size() - at < sizeof size) return false;
  std::memcpy(&size, report.data() + at, sizeof size);
  at += sizeof size;
  if (report.size() - at < size) return false;
  field.assign(report, at, static_cast<std::size_t>(size));
  at += static_cast<std::size_t>(size);
  return true;
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// In the child: runs the body with GoogleTest's results caught instead of printed (standard
// output may be the body's to change), then writes the report and ends without running the
// parent's exit handlers.
[[noreturn]] void runChild(int channel, const std::function<void(std::string&)>& body) {
  std::string answer;
  ::testing::TestPartResultArray results;
  {
    // Both kinds: a reporter of this thread's, as a check around this run may have left
    // in the forked copy, takes precedence over the one for all threads.
    using Reporter = ::testing::ScopedFakeTestPartResultReporter;
    Reporter allThreads(Reporter::INTERCEPT_ALL_THREADS, &results);
    Reporter thisThread(Reporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    try {
      body(answer);
    } catch (const std::exception& exception) {
      ADD_FAILURE() << "exception in the child: " << exception.what();
    } catch (...) {
      ADD_FAILURE() << "exception in the child";
    }
  }
  std::string report;
  appendField(report, answer);
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    appendField(report, result.file_name() != nullptr ? result.file_name() : "");
    appendField(report, std::to_string(result.line_number()));
    appendField(report, result.message());
  }
  writeAll(channel, report);
  _exit(0);
}

}  // namespace

std::string run(const std::function<void(std::string& answer)>& body) {
  int channel[2];
  if (pipe(channel) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    close(channel[0]);
    close(channel[1]);
    return {};
  }
  if (child == 0) {
    close(channel[0]);
    runChild(channel[1], body);
  }
  close(channel[1]);
  const std::string report = process_io::readAll(channel[0]);
  close(channel[0]);
  const int status = process_io::waitForEnd(child);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the child process did not end normally (wait status " << status << ")";
    return {};
  }

  std::size_t at = 0;
  std::string answer;
  if (!takeField(report, at, answer)) {
    ADD_FAILURE() << "the child process wrote no report";
    return {};
  }
  std::string file, line, message;
  while (takeField(report, at, file) && takeField(report, at, line) &&
         takeField(report, at, message)) {
    ADD_FAILURE_AT(file.c_str(), std::stoi(line)) << "in the child process: " << message;
  }
  return answer;
}

}  // namespace child_process
