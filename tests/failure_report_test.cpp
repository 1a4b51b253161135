// The text of a failure report: messages unchanged; input/output failures by the kind of their
// error number, with the phrase and message lowered at their first ASCII capital only; and
// outcomes read the wrong way round throw.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <QZBrastovin/core/Outcome.hpp>

namespace core = QZBrastovin::core;

namespace {

using core::Error;

std::string code(std::uint32_t number) {
  return " (error code: " + std::to_string(number);
}

TEST(FailureReport, ExamplesOfEveryForm) {
  struct Case {
    Error error;
    std::string expected;
  };
  const Case cases[] = {
      // A message of its own stands unchanged, capitals included.
      {Error::message("Core Facilities Failed"), "Core Facilities Failed"},
      {Error::message(""), ""},
      // With the message: phrase, number and the message lowered at its first letter.
      {Error::io(EPIPE, "Broken pipe"), "resource vanished" + code(EPIPE) + ", broken pipe)"},
      {Error::io(ENOSPC, "No space left on device"),
       "resource exhausted" + code(ENOSPC) + ", no space left on device)"},
      {Error::io(EBADF, "Bad file descriptor"),
       "invalid argument" + code(EBADF) + ", bad file descriptor)"},
      {Error::io(EINTR, "Interrupted system call"),
       "interrupted system call" + code(EINTR) + ", interrupted system call)"},
      // Without the message: a fixed phrase drops the C library's message.
      {Error::io(ENOENT, "No such file or directory"),
       "no such file or directory" + code(ENOENT) + ")"},
      {Error::io(EIO, "Input/output error"), "hardware fault" + code(EIO) + ")"},
      {Error::io(ENOTEMPTY, "Directory not empty"), "directory not empty" + code(ENOTEMPTY) + ")"},
      // The C library's message as the phrase, once only.
      {Error::io(EPERM, "Operation not permitted"), "operation not permitted" + code(EPERM) + ")"},
      {Error::io(EROFS, "Read-only file system"), "read-only file system" + code(EROFS) + ")"},
      // Numbers outside the table read like EPERM.
      {Error::io(4000, "Unknown error 4000"), "unknown error 4000" + code(4000) + ")"},
      {Error::io(0, "Success"), "success" + code(0) + ")"},
      {Error::io(4294967295u, "Unknown error -1"), "unknown error -1" + code(4294967295u) + ")"},
      // Only a first ASCII capital is lowered; nothing else changes.
      {Error::io(EPIPE, "ABC Def"), "resource vanished" + code(EPIPE) + ", aBC Def)"},
      {Error::io(EPIPE, "\xC3\x84rger"), "resource vanished" + code(EPIPE) + ", \xC3\x84rger)"},
      {Error::io(EPIPE, "9 Lives"), "resource vanished" + code(EPIPE) + ", 9 Lives)"},
      {Error::io(EPIPE, "[Broken]"), "resource vanished" + code(EPIPE) + ", [Broken])"},
      {Error::io(EPIPE, ""), "resource vanished" + code(EPIPE) + ", )"},
      {Error::io(4000, "Zed"), "zed" + code(4000) + ")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.describe(), c.expected);
  }
}

// The kind of every named error number. A null phrase means that the C library's message is the
// phrase and no message follows.
TEST(FailureReport, EveryNamedErrorNumberHasItsKind) {
  struct Named {
    int number;
    const char* name;
  };
  struct Kind {
    const char* phrase;
    bool withMessage;
    std::vector<Named> numbers;
  };
#define QZB_NAMED(name) \
  Named {               \
    name, #name         \
  }
  const Kind kinds[] = {
      {nullptr,
       false,
       {QZB_NAMED(EPERM), QZB_NAMED(EACCES), QZB_NAMED(EFBIG), QZB_NAMED(EROFS),
        QZB_NAMED(ECONNABORTED)}},
      {"no such file or directory", false, {QZB_NAMED(ENOENT)}},
      {"interrupted system call", true, {QZB_NAMED(EINTR)}},
      {"no such thing",
       true,
       {QZB_NAMED(ESRCH), QZB_NAMED(ENXIO), QZB_NAMED(ECHILD), QZB_NAMED(ECONNREFUSED),
        QZB_NAMED(EHOSTUNREACH), QZB_NAMED(ENETUNREACH), QZB_NAMED(ENODATA), QZB_NAMED(ENOMSG)}},
      {"hardware fault", false, {QZB_NAMED(EIO)}},
      {"resource exhausted",
       true,
       {QZB_NAMED(E2BIG), QZB_NAMED(EAGAIN), QZB_NAMED(ENOMEM), QZB_NAMED(ENFILE),
        QZB_NAMED(EMFILE), QZB_NAMED(ENOSPC), QZB_NAMED(EMLINK), QZB_NAMED(ENOLCK),
        QZB_NAMED(EMSGSIZE), QZB_NAMED(ENOBUFS), QZB_NAMED(ENOSR)}},
      {"invalid argument",
       true,
       {QZB_NAMED(ENOEXEC), QZB_NAMED(EBADF), QZB_NAMED(EINVAL), QZB_NAMED(EDOM),
        QZB_NAMED(ENAMETOOLONG), QZB_NAMED(EILSEQ), QZB_NAMED(EDESTADDRREQ), QZB_NAMED(ELOOP),
        QZB_NAMED(ENOSTR), QZB_NAMED(ENOTCONN), QZB_NAMED(ENOTSOCK)}},
      {"resource busy",
       true,
       {QZB_NAMED(EBUSY), QZB_NAMED(EDEADLK), QZB_NAMED(EADDRINUSE), QZB_NAMED(ETXTBSY)}},
      {"already exists", true, {QZB_NAMED(EEXIST), QZB_NAMED(EINPROGRESS), QZB_NAMED(EISCONN)}},
      {"unsupported operation",
       true,
       {QZB_NAMED(EXDEV), QZB_NAMED(ENODEV), QZB_NAMED(ESPIPE), QZB_NAMED(ERANGE),
        QZB_NAMED(ENOSYS), QZB_NAMED(EADDRNOTAVAIL), QZB_NAMED(EAFNOSUPPORT),
        QZB_NAMED(ENOPROTOOPT), QZB_NAMED(EOPNOTSUPP)}},
      {"inappropriate type", true, {QZB_NAMED(ENOTDIR), QZB_NAMED(EISDIR), QZB_NAMED(EBADMSG)}},
      {"illegal operation", true, {QZB_NAMED(ENOTTY)}},
      {"resource vanished",
       true,
       {QZB_NAMED(EPIPE), QZB_NAMED(ECONNRESET), QZB_NAMED(EIDRM), QZB_NAMED(ENETDOWN),
        QZB_NAMED(ENETRESET), QZB_NAMED(ENOLINK)}},
      {"directory not empty", false, {QZB_NAMED(ENOTEMPTY)}},
      {"protocol error",
       true,
       {QZB_NAMED(EPROTO), QZB_NAMED(EPROTONOSUPPORT), QZB_NAMED(EPROTOTYPE)}},
      {"time expired", true, {QZB_NAMED(ETIME), QZB_NAMED(ETIMEDOUT)}},
  };
#undef QZB_NAMED
  for (const Kind& kind : kinds) {
    for (const Named& named : kind.numbers) {
      const std::string message = "Message of " + std::string(named.name);
      const std::string lowered = "message of " + std::string(named.name);
      const auto number = static_cast<std::uint32_t>(named.number);
      std::string expected = kind.phrase == nullptr ? lowered : std::string(kind.phrase);
      expected += code(number);
      if (kind.withMessage) expected += ", " + lowered;
      expected += ")";
      EXPECT_EQ(Error::io(number, message).describe(), expected) << named.name;
    }
  }
}

// The value of a failure and the error of a success throw, with and without a value type;
// reading the right side answers what the outcome holds.
TEST(FailureReport, OutcomeReadTheWrongWayThrows) {
  using core::Outcome;
  const Error failed = Error::message("failed");
  struct Case {
    const char* name;
    std::function<void()> misuse;
  };
  const Case cases[] = {
      {"Outcome<int> success, error()", [] { (void)Outcome<int>::success(7).error(); }},
      {"Outcome<int> failure, value()", [&] { (void)Outcome<int>::failure(failed).value(); }},
      {"Outcome<void> success, error()", [] { (void)Outcome<void>::success().error(); }},
      {"Outcome<void> failure, value()", [&] { Outcome<void>::failure(failed).value(); }},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(c.misuse(), std::bad_variant_access) << c.name;
  }
  EXPECT_EQ(Outcome<int>::success(7).value(), 7);
  EXPECT_EQ(Outcome<int>::failure(failed).error(), failed);
  EXPECT_EQ(Outcome<void>::failure(failed).error(), failed);
  EXPECT_NO_THROW(Outcome<void>::success().value());
}

}  // namespace
