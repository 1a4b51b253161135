// The programs as processes: their exact output bytes, the failure report on standard error
// and the exit status, with standard output on a pipe, a full device, a closed descriptor, a
// pipe without reader, a regular file or a size-limited one; their fwrite calls watched and
// steered by a preloaded probe; and exceptions thrown out of an initialiser or a main action.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "NamedException.hpp"

extern char** environ;

namespace {

const std::string kReport =
    "ORVANTIS QZ Brastovin Proof Trains v0.6.15\n"
    "Zorv 4.26.0 core-only source package loaded.\n"
    "Proof PDFs authoritative; classical routes governing; QZ and KV42 support verification.\n"
    "Packaged evidence standing: COMPLETE\n";
const std::string kAudit =
    "Axiom audit declarations elaborated. Every one of the 21 theorem declarations must report "
    "no axioms.\n";

struct Program {
  const char* path;
  const std::string& output;
};
const Program kPrograms[] = {{QZB_CORVENDA, kReport}, {QZB_OSTRELLE, kAudit}};

enum class Stdout { pipe, fullDevice, closed, pipeWithoutReader, file };

struct Launch {
  std::vector<std::string> args;
  Stdout stdoutTo = Stdout::pipe;
  std::optional<rlim_t> addressSpaceLimit;
  std::optional<rlim_t> fileSizeLimit;
  std::vector<std::string> extraEnvironment;
};

struct Finished {
  std::string out;  // what reached standard output (a pipe or a file)
  std::string err;
  int status = -1;  // the exit status, or -1 when the process did not exit normally
};

Launch withArgs(std::vector<std::string> args) {
  Launch launch;
  launch.args = std::move(args);
  return launch;
}

Launch withStdout(Stdout stdoutTo) {
  Launch launch;
  launch.stdoutTo = stdoutTo;
  return launch;
}

std::string readAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// Starts the program with standard input closed and standard output as `launch` says, and
// collects its output and exit status. SIGPIPE, and SIGXFSZ under a file-size limit, are back
// at their defaults in the child, so only the program itself can keep a broken pipe or an
// oversized write from killing it. A file is a fresh unlinked one, read back once the program
// has ended.
Finished run(const char* path, const Launch& launch) {
  std::vector<std::string> argStrings{path};
  argStrings.insert(argStrings.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** entry = environ; *entry != nullptr; ++entry) envStrings.emplace_back(*entry);
  envStrings.insert(envStrings.end(), launch.extraEnvironment.begin(),
                    launch.extraEnvironment.end());
  std::vector<char*> envp;
  for (std::string& entry : envStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
  int outFd = -1;
  switch (launch.stdoutTo) {
    case Stdout::pipe:
      EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
      outFd = outPipe[1];
      break;
    case Stdout::pipeWithoutReader:
      EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
      close(outPipe[0]);
      outPipe[0] = -1;
      outFd = outPipe[1];
      break;
    case Stdout::fullDevice:
      outFd = open("/dev/full", O_WRONLY | O_CLOEXEC);
      break;
    case Stdout::file: {
      char name[] = "/tmp/qzb_process_test_XXXXXX";
      outFd = mkostemp(name, O_CLOEXEC);
      unlink(name);
      break;
    }
    case Stdout::closed:
      break;
  }
  if (launch.stdoutTo != Stdout::closed) {
    EXPECT_GE(outFd, 0);
  }

  pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    close(0);
    if (outFd >= 0) {
      dup2(outFd, 1);
    } else {
      close(1);
    }
    dup2(errPipe[1], 2);
    signal(SIGPIPE, SIG_DFL);
    if (launch.fileSizeLimit) {
      signal(SIGXFSZ, SIG_DFL);  // as under a shell's `ulimit -f`
      rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (launch.addressSpaceLimit) {
      rlimit limit{*launch.addressSpaceLimit, *launch.addressSpaceLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    execve(path, argv.data(), envp.data());
    _exit(127);
  }
  EXPECT_GT(child, 0);
  close(errPipe[1]);
  if (outPipe[1] >= 0) close(outPipe[1]);

  Finished finished;
  // The outputs are far below a pipe's capacity, so reading one after the other cannot stall.
  if (launch.stdoutTo == Stdout::pipe) finished.out = readAll(outPipe[0]);
  finished.err = readAll(errPipe[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (launch.stdoutTo == Stdout::file) {
    lseek(outFd, 0, SEEK_SET);
    finished.out = readAll(outFd);
  }
  if (outPipe[0] >= 0) close(outPipe[0]);
  if (launch.stdoutTo != Stdout::pipe && outFd >= 0) close(outFd);
  close(errPipe[0]);
  return finished;
}

TEST(Programs, WriteExactlyTheirLinesWhateverTheArguments) {
  const std::vector<std::vector<std::string>> argumentSets = {{},
                                                              {"--help"},
                                                              {"-v", "", "a b",
                                                               "\xC3\xBC"
                                                               "ber",
                                                               "--", "-"},
                                                              std::vector<std::string>(200, "x")};
  for (const Program& program : kPrograms) {
    for (const auto& args : argumentSets) {
      Finished finished = run(program.path, withArgs(args));
      EXPECT_EQ(finished.out, program.output) << program.path;
      EXPECT_EQ(finished.err, "") << program.path;
      EXPECT_EQ(finished.status, 0) << program.path;
    }
  }
  EXPECT_EQ(kAudit.size(), 101u);
}

// A regular file takes the lines as they are: each ended by the one byte 0x0A, nothing added.
TEST(Programs, WriteExactlyTheirLinesIntoAFile) {
  for (const Program& program : kPrograms) {
    Finished finished = run(program.path, withStdout(Stdout::file));
    EXPECT_EQ(finished.out, program.output) << program.path;
    EXPECT_EQ(finished.err, "") << program.path;
    EXPECT_EQ(finished.status, 0) << program.path;
  }
}

TEST(Programs, ReportAFailedWriteToStandardOutput) {
  struct Case {
    Stdout stdoutTo;
    std::string report;
  };
  const Case cases[] = {
      {Stdout::fullDevice,
       "uncaught exception: resource exhausted (error code: 28, no space left on device)\n"},
      {Stdout::closed,
       "uncaught exception: invalid argument (error code: 9, bad file descriptor)\n"},
      {Stdout::pipeWithoutReader,
       "uncaught exception: resource vanished (error code: 32, broken pipe)\n"},
  };
  for (const Program& program : kPrograms) {
    for (const Case& c : cases) {
      Finished finished = run(program.path, withStdout(c.stdoutTo));
      EXPECT_EQ(finished.err, c.report) << program.path;
      EXPECT_EQ(finished.status, 1) << program.path;
    }
  }
}

// Standard output is a file that takes 100 bytes: what fits arrives, and the rest of the
// output is reported with the C library's own message for EFBIG.
TEST(Programs, ReportAWriteCutShortAfterSomeBytes) {
  for (const Program& program : kPrograms) {
    Launch launch = withStdout(Stdout::file);
    launch.fileSizeLimit = 100;
    Finished finished = run(program.path, launch);
    EXPECT_EQ(finished.out, program.output.substr(0, 100)) << program.path;
    EXPECT_EQ(finished.err, "uncaught exception: file too large (error code: 27)\n")
        << program.path;
    EXPECT_EQ(finished.status, 1) << program.path;
  }
}

TEST(Programs, FailedInitialisationWritesNothingButTheReport) {
  for (const char* path : {QZB_CORVENDA_FAILING_CORE, QZB_OSTRELLE_FAILING_CORE}) {
    Finished finished = run(path, withArgs({"ignored"}));
    EXPECT_EQ(finished.out, "") << path;
    EXPECT_EQ(finished.err, "uncaught exception: Core Facilities Unavailable\n") << path;
    EXPECT_EQ(finished.status, 1) << path;
  }
}

constexpr const char* kPanic = "INTERNAL PANIC: out of memory\n";

// A small address space makes both allocators run dry. Under AddressSanitizer the address-space
// limit cannot work, so there its allocator refuses large blocks and answers null instead.
Launch exhaustion() {
  Launch launch;
  if (QZB_SANITIZED) {
    launch.extraEnvironment = {
        "ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=64"};
  } else {
    launch.addressSpaceLimit = rlim_t{256} << 20;
  }
  return launch;
}

// AddressSanitizer notes each allocation it refuses on standard error; only those notes go.
std::string withoutRefusalNotes(const std::string& err) {
  std::string kept;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    end = end == std::string::npos ? err.size() : end + 1;
    std::string line = err.substr(start, end - start);
    if (line.find("WARNING: AddressSanitizer failed to allocate") == std::string::npos)
      kept += line;
    start = end;
  }
  return kept;
}

TEST(Programs, ExhaustedGmpAllocationPanics) {
  Finished finished = run(QZB_EXHAUST_MEMORY_GMP, exhaustion());
  EXPECT_EQ(finished.out, "");
  EXPECT_EQ(QZB_SANITIZED ? withoutRefusalNotes(finished.err) : finished.err, kPanic);
  EXPECT_EQ(finished.status, 1);
}

TEST(Programs, ExhaustedCppAllocationPanics) {
  if (QZB_SANITIZED) {
    GTEST_SKIP() << "AddressSanitizer's operator new reports exhaustion itself and never calls "
                    "the new-handler";
  }
  Finished finished = run(QZB_EXHAUST_MEMORY_NEW, exhaustion());
  EXPECT_EQ(finished.out, "");
  EXPECT_EQ(finished.err, kPanic);
  EXPECT_EQ(finished.status, 1);
}

// ---- fwrite calls watched and steered by the stdout probe ----

// The stdout probe at a path that LD_PRELOAD can carry: the loader splits its value on spaces
// and colons, which the build folder's path may hold. A link in a fresh folder under /tmp, made
// once and removed when the test program ends.
class PreloadablePath {
 public:
  explicit PreloadablePath(const std::string& target) {
    char folder[] = "/tmp/qzb_preload_XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    folder_ = folder;
    link_ = folder_ + "/stdout_probe.so";
    if (symlink(target.c_str(), link_.c_str()) != 0) link_.clear();
  }
  PreloadablePath(const PreloadablePath&) = delete;
  PreloadablePath& operator=(const PreloadablePath&) = delete;
  ~PreloadablePath() {
    if (!link_.empty()) unlink(link_.c_str());
    if (!folder_.empty()) rmdir(folder_.c_str());
  }
  const std::string& path() const { return link_; }

 private:
  std::string folder_;
  std::string link_;
};

const std::string& preloadableProbe() {
  static const PreloadablePath probe(QZB_STDOUT_PROBE);
  if (probe.path().empty()) ADD_FAILURE() << "cannot link the stdout probe under /tmp";
  return probe.path();
}

// The launch with the stdout probe preloaded and the given probe settings. AddressSanitizer
// wants its runtime first among the loaded libraries; the probe only stands in for fwrite and
// passes every call on, so that check is turned off.
Launch withProbe(Launch launch, const std::vector<std::string>& settings) {
  launch.extraEnvironment.push_back("LD_PRELOAD=" + preloadableProbe());
  if (QZB_SANITIZED) launch.extraEnvironment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  launch.extraEnvironment.insert(launch.extraEnvironment.end(), settings.begin(), settings.end());
  return launch;
}

// A fresh file for the probe's record of fwrite calls, removed with the object.
class ProbeLog {
 public:
  ProbeLog() {
    char name[] = "/tmp/qzb_probe_log_XXXXXX";
    close(mkostemp(name, O_CLOEXEC));
    path_ = name;
  }
  ProbeLog(const ProbeLog&) = delete;
  ProbeLog& operator=(const ProbeLog&) = delete;
  ~ProbeLog() { unlink(path_.c_str()); }

  std::string setting() const { return "QZB_PROBE_LOG=" + path_; }

  // The bytes of every fwrite on standard output, in the order of the calls.
  std::vector<std::string> calls() const {
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    const std::string record = readAll(fd);
    close(fd);
    std::vector<std::string> calls;
    std::size_t at = 0;
    while (at < record.size()) {
      const std::size_t colon = record.find(':', at);
      if (colon == std::string::npos) break;
      const std::size_t size = std::stoul(record.substr(at, colon - at));
      calls.push_back(record.substr(colon + 1, size));
      at = colon + 1 + size;
    }
    return calls;
  }

 private:
  std::string path_;
};

// The lines of a text, each with its line feed.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start) + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

TEST(Programs, WriteEachLineWithOneFwrite) {
  for (const Program& program : kPrograms) {
    ProbeLog log;
    Finished finished = run(program.path, withProbe(Launch(), {log.setting()}));
    EXPECT_EQ(finished.out, program.output) << program.path;
    EXPECT_EQ(finished.status, 0) << program.path;
    EXPECT_EQ(log.calls(), linesOf(program.output)) << program.path;
  }
}

// The third write fails: the two lines before it still come out, the fourth is never tried.
TEST(Programs, ReportStopsAtTheThirdLineWhoseWriteFails) {
  ProbeLog log;
  Finished finished =
      run(QZB_CORVENDA, withProbe(Launch(), {log.setting(), "QZB_PROBE_FAIL_CALL=3"}));
  const std::vector<std::string> lines = linesOf(kReport);
  EXPECT_EQ(log.calls(), (std::vector<std::string>{lines[0], lines[1], lines[2]}));
  EXPECT_EQ(finished.out, lines[0] + lines[1]);
  EXPECT_EQ(finished.err,
            "uncaught exception: resource exhausted (error code: 28, no space left on device)\n");
  EXPECT_EQ(finished.status, 1);
}

// Line-buffered, fwrite flushes each line itself and may answer the full count although that
// flush failed; the stream's error indicator still tells the failure.
TEST(Programs, ReportAFailedFlushUnderLineBuffering) {
  for (const Program& program : kPrograms) {
    Launch launch = withStdout(Stdout::file);
    launch.fileSizeLimit = 100;
    Finished finished = run(program.path, withProbe(launch, {"QZB_PROBE_LINE_BUFFERED=1"}));
    EXPECT_EQ(finished.out, program.output.substr(0, 100)) << program.path;
    EXPECT_EQ(finished.err, "uncaught exception: file too large (error code: 27)\n")
        << program.path;
    EXPECT_EQ(finished.status, 1) << program.path;
  }
}

// An error indicator already set when the program starts belongs to no write of the program.
TEST(Programs, IgnoreAnErrorIndicatorSetBeforeTheirWrites) {
  for (const Program& program : kPrograms) {
    for (const char* buffering : {"QZB_PROBE_LINE_BUFFERED=0", "QZB_PROBE_LINE_BUFFERED=1"}) {
      Finished finished =
          run(program.path, withProbe(Launch(), {"QZB_PROBE_STALE_ERROR=1", buffering}));
      EXPECT_EQ(finished.out, program.output) << program.path << ' ' << buffering;
      EXPECT_EQ(finished.err, "") << program.path << ' ' << buffering;
      EXPECT_EQ(finished.status, 0) << program.path << ' ' << buffering;
    }
  }
}

// ---- Exceptions out of an initialiser or a main action ----

std::string whatOf(const char* kind) {
  try {
    std::rethrow_exception(process_test::namedException(kind));
  } catch (const std::exception& exception) {
    return exception.what();
  }
}

const char* const kThrownKinds[] = {"logic_error", "invalid_argument", "length_error",
                                    "bad_variant_access"};

// Each kind is reported with its text, one without a text as an unknown exception; memory
// exhaustion keeps its panic. The lines written before are never lost.
void expectExceptionsReported(const char* path, const std::string& linesBefore) {
  std::vector<std::pair<std::string, std::string>> reports;
  for (const char* kind : kThrownKinds)
    reports.emplace_back(kind, "uncaught exception: " + whatOf(kind) + "\n");
  for (const char* kind : {"null_what", "int"})
    reports.emplace_back(kind, "uncaught exception: unknown exception\n");
  reports.emplace_back("bad_alloc", kPanic);
  for (const auto& [kind, report] : reports) {
    Launch launch;
    launch.extraEnvironment = {"QZB_THROWN=" + kind};
    Finished finished = run(path, launch);
    EXPECT_EQ(finished.out, linesBefore) << kind;
    EXPECT_EQ(finished.err, report) << kind;
    EXPECT_EQ(finished.status, 1) << kind;
  }
}

TEST(Programs, ReportAnExceptionThrownDuringInitialisation) {
  expectExceptionsReported(QZB_CORVENDA_THROWING_CORE, "");
}

TEST(Programs, ReportAnExceptionThrownByTheMainAction) {
  expectExceptionsReported(QZB_THROWING_MAIN, "written before the exception\n");
}

}  // namespace
