/*
 * Turns an Error into readable text. A text error is returned as it stands. An input/output error
 * is looked up by its error number in a fixed table that gives it a kind. The result is the kind's
 * phrase, or the error's own message when the kind has no phrase, then the code, then the message
 * again for kinds that ask for it. The first character of each phrase and message is lowered, so
 * the description can follow other words.
 */
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <QZBrastovin/core/Outcome.hpp>

namespace QZBrastovin::core {

namespace {

// How an input/output failure reads: a fixed phrase (or, when `phrase` is null, the C
// library's message stands as the phrase) and whether the message follows the error code.
struct Kind {
  const char* phrase;
  // When true, ", message" is written after the code, so the fixed phrase is followed by the
  // system's own wording.
  bool withMessage;
};

// One row of the table: an error number and the kind it reads as.
struct KindOf {
  int code;
  Kind kind;
};

// withMessage is false here because the message already stands as the phrase, and adding it after
// the code would print it twice.
constexpr Kind kOwnMessage{nullptr, false};
// Kinds with withMessage false print only the phrase and code. For example, a missing file reads
// "no such file or directory (error code: N)", and the message is never shown.
constexpr Kind kNoSuchFile{"no such file or directory", false};
constexpr Kind kInterrupted{"interrupted system call", true};
constexpr Kind kNoSuchThing{"no such thing", true};
constexpr Kind kHardwareFault{"hardware fault", false};
constexpr Kind kExhausted{"resource exhausted", true};
constexpr Kind kInvalidArgument{"invalid argument", true};
constexpr Kind kBusy{"resource busy", true};
constexpr Kind kAlreadyExists{"already exists", true};
constexpr Kind kUnsupported{"unsupported operation", true};
constexpr Kind kInappropriateType{"inappropriate type", true};
constexpr Kind kIllegalOperation{"illegal operation", true};
constexpr Kind kVanished{"resource vanished", true};
constexpr Kind kDirectoryNotEmpty{"directory not empty", false};
constexpr Kind kProtocolError{"protocol error", true};
constexpr Kind kTimeExpired{"time expired", true};

// Every error number with a kind of its own; any other number reads as kOwnMessage. Names a
// platform lacks are left out. Where two names share a number, the first entry decides.
constexpr KindOf kKinds[] = {
#ifdef EPERM
    {EPERM, kOwnMessage},
#endif
#ifdef EACCES
    {EACCES, kOwnMessage},
#endif
#ifdef EFBIG
    {EFBIG, kOwnMessage},
#endif
#ifdef EROFS
    {EROFS, kOwnMessage},
#endif
#ifdef ECONNABORTED
    {ECONNABORTED, kOwnMessage},
#endif
#ifdef ENOENT
    {ENOENT, kNoSuchFile},
#endif
#ifdef EINTR
    {EINTR, kInterrupted},
#endif
#ifdef ESRCH
    {ESRCH, kNoSuchThing},
#endif
#ifdef ENXIO
    {ENXIO, kNoSuchThing},
#endif
#ifdef ECHILD
    {ECHILD, kNoSuchThing},
#endif
#ifdef ECONNREFUSED
    {ECONNREFUSED, kNoSuchThing},
#endif
#ifdef EHOSTUNREACH
    {EHOSTUNREACH, kNoSuchThing},
#endif
#ifdef ENETUNREACH
    {ENETUNREACH, kNoSuchThing},
#endif
#ifdef ENODATA
    {ENODATA, kNoSuchThing},
#endif
#ifdef ENOMSG
    {ENOMSG, kNoSuchThing},
#endif
#ifdef EIO
    {EIO, kHardwareFault},
#endif
#ifdef E2BIG
    {E2BIG, kExhausted},
#endif
#ifdef EAGAIN
    {EAGAIN, kExhausted},
#endif
#ifdef ENOMEM
    {ENOMEM, kExhausted},
#endif
#ifdef ENFILE
    {ENFILE, kExhausted},
#endif
#ifdef EMFILE
    {EMFILE, kExhausted},
#endif
#ifdef ENOSPC
    {ENOSPC, kExhausted},
#endif
#ifdef EMLINK
    {EMLINK, kExhausted},
#endif
#ifdef ENOLCK
    {ENOLCK, kExhausted},
#endif
#ifdef EMSGSIZE
    {EMSGSIZE, kExhausted},
#endif
#ifdef ENOBUFS
    {ENOBUFS, kExhausted},
#endif
#ifdef ENOSR
    {ENOSR, kExhausted},
#endif
#ifdef ENOEXEC
    {ENOEXEC, kInvalidArgument},
#endif
#ifdef EBADF
    {EBADF, kInvalidArgument},
#endif
#ifdef EINVAL
    {EINVAL, kInvalidArgument},
#endif
#ifdef EDOM
    {EDOM, kInvalidArgument},
#endif
#ifdef ENAMETOOLONG
    {ENAMETOOLONG, kInvalidArgument},
#endif
#ifdef EILSEQ
    {EILSEQ, kInvalidArgument},
#endif
#ifdef EDESTADDRREQ
    {EDESTADDRREQ, kInvalidArgument},
#endif
#ifdef ELOOP
    {ELOOP, kInvalidArgument},
#endif
#ifdef ENOSTR
    {ENOSTR, kInvalidArgument},
#endif
#ifdef ENOTCONN
    {ENOTCONN, kInvalidArgument},
#endif
#ifdef ENOTSOCK
    {ENOTSOCK, kInvalidArgument},
#endif
#ifdef EBUSY
    {EBUSY, kBusy},
#endif
#ifdef EDEADLK
    {EDEADLK, kBusy},
#endif
#ifdef EADDRINUSE
    {EADDRINUSE, kBusy},
#endif
#ifdef ETXTBSY
    {ETXTBSY, kBusy},
#endif
#ifdef EEXIST
    {EEXIST, kAlreadyExists},
#endif
#ifdef EINPROGRESS
    {EINPROGRESS, kAlreadyExists},
#endif
#ifdef EISCONN
    {EISCONN, kAlreadyExists},
#endif
#ifdef EXDEV
    {EXDEV, kUnsupported},
#endif
#ifdef ENODEV
    {ENODEV, kUnsupported},
#endif
#ifdef ESPIPE
    {ESPIPE, kUnsupported},
#endif
#ifdef ERANGE
    {ERANGE, kUnsupported},
#endif
#ifdef ENOSYS
    {ENOSYS, kUnsupported},
#endif
#ifdef EADDRNOTAVAIL
    {EADDRNOTAVAIL, kUnsupported},
#endif
#ifdef EAFNOSUPPORT
    {EAFNOSUPPORT, kUnsupported},
#endif
#ifdef ENOPROTOOPT
    {ENOPROTOOPT, kUnsupported},
#endif
#ifdef EOPNOTSUPP
    {EOPNOTSUPP, kUnsupported},
#endif
#ifdef ENOTDIR
    {ENOTDIR, kInappropriateType},
#endif
#ifdef EISDIR
    {EISDIR, kInappropriateType},
#endif
#ifdef EBADMSG
    {EBADMSG, kInappropriateType},
#endif
#ifdef ENOTTY
    {ENOTTY, kIllegalOperation},
#endif
#ifdef EPIPE
    {EPIPE, kVanished},
#endif
#ifdef ECONNRESET
    {ECONNRESET, kVanished},
#endif
#ifdef EIDRM
    {EIDRM, kVanished},
#endif
#ifdef ENETDOWN
    {ENETDOWN, kVanished},
#endif
#ifdef ENETRESET
    {ENETRESET, kVanished},
#endif
#ifdef ENOLINK
    {ENOLINK, kVanished},
#endif
#ifdef ENOTEMPTY
    {ENOTEMPTY, kDirectoryNotEmpty},
#endif
#ifdef EPROTO
    {EPROTO, kProtocolError},
#endif
#ifdef EPROTONOSUPPORT
    {EPROTONOSUPPORT, kProtocolError},
#endif
#ifdef EPROTOTYPE
    {EPROTOTYPE, kProtocolError},
#endif
#ifdef ETIME
    {ETIME, kTimeExpired},
#endif
#ifdef ETIMEDOUT
    {ETIMEDOUT, kTimeExpired},
#endif
};

// Scans the table in order and returns the first matching kind. An unknown number, or one the
// platform does not define, gets kOwnMessage, so the message itself becomes the phrase.
Kind kindOf(std::uint32_t code) {
  for (const KindOf& entry : kKinds) {
    // Entries with a negative number are skipped rather than converted, since converting them to
    // unsigned could make them equal a large incoming code.
    if (entry.code >= 0 && static_cast<std::uint32_t>(entry.code) == code) return entry.kind;
  }
  return kOwnMessage;
}

// Appends `text` with its first character lowered when it is an ASCII capital; nothing else
// changes (a leading UTF-8 or other byte stays as it is).
void appendLowered(Text& out, std::string_view text) {
  // start marks where the new text begins, so only the new text's first character is lowered and
  // not the first character of out. For empty text, start equals the size and nothing is changed.
  std::size_t start = out.size();
  out.append(text);
  if (start < out.size() && out[start] >= 'A' && out[start] <= 'Z') {
    out[start] = static_cast<char>(out[start] - 'A' + 'a');
  }
}

// With the message "Device busy" and a code N in the busy row, this gives "resource busy (error
// code: N, device busy)". With "Permission denied" and a code whose kind is kOwnMessage, it gives
// "permission denied (error code: N)".
Text describeIo(const IoError& io) {
  Kind kind = kindOf(io.code);
  Text out;
  appendLowered(out, kind.phrase != nullptr ? std::string_view(kind.phrase) : io.message);
  out += " (error code: ";
  out += std::to_string(io.code);
  if (kind.withMessage) {
    out += ", ";
    appendLowered(out, io.message);
  }
  out += ')';
  return out;
}

}  // namespace

// A text detail comes back unchanged: it is not lowered and gets no code. Only the input/output
// case is formatted.
Text Error::describe() const {
  if (const Text* text = std::get_if<Text>(&detail)) return *text;
  return describeIo(std::get<IoError>(detail));
}

}  // namespace QZBrastovin::core
