#include "cli/line_trace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/printable_bytes.h"

namespace orna::cli {
namespace {

std::string UpperHex(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

// Marks every place where `needle` lies in `bytes`.
void MarkAll(const std::vector<uint8_t>& bytes, const std::string& needle, std::vector<bool>& masked) {
  if (needle.empty() || needle.size() > bytes.size()) return;
  for (size_t at = 0; at + needle.size() <= bytes.size(); ++at)
    if (std::equal(needle.begin(), needle.end(), bytes.begin() + std::ptrdiff_t(at),
                   [](char a, uint8_t b) { return uint8_t(a) == b; }))
      std::fill(masked.begin() + std::ptrdiff_t(at), masked.begin() + std::ptrdiff_t(at + needle.size()), true);
}

}  // namespace

LineTrace::LineTrace(std::ostream& out) : out_(&out) {}
LineTrace::LineTrace(std::FILE* file) : file_(file) {}

LineTrace::~LineTrace() {
  Flush();
  if (file_) std::fclose(file_);
}

void LineTrace::Mask(const std::string& secret) {
  if (secret.empty()) return;
  secrets_.push_back(secret);
  secrets_.push_back(UpperHex(secret));  // as a 'z' frame carries the image
}

ByteTraceSink LineTrace::Sink() {
  return [this](TraceDirection direction, const uint8_t* bytes, size_t count) { Bytes(direction, bytes, count); };
}

void LineTrace::Bytes(TraceDirection direction, const uint8_t* bytes, size_t count) {
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  if (direction == TraceDirection::RECEIVED) {
    if (reply_.empty()) replyAt_ = ms;
    reply_.insert(reply_.end(), bytes, bytes + count);
    return;
  }
  // A frame sent ends the reply before it.
  Flush();
  Line(direction, ms, std::vector<uint8_t>(bytes, bytes + count));
}

void LineTrace::Flush() {
  if (reply_.empty()) return;
  Line(TraceDirection::RECEIVED, replyAt_, std::move(reply_));
  reply_.clear();
}

void LineTrace::Line(TraceDirection direction, double ms, std::vector<uint8_t> bytes) {
  std::vector<bool> masked(bytes.size(), false);
  for (const std::string& secret : secrets_) MarkAll(bytes, secret, masked);
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex, text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (!hex.empty()) hex += ' ';
    if (masked[i]) {
      hex += "**";
      text += '*';
      continue;
    }
    hex += kHex[bytes[i] >> 4];
    hex += kHex[bytes[i] & 15];
    text += PrintableBytes(&bytes[i], 1);
  }
  char time[32];
  std::snprintf(time, sizeof time, "%9.1f ms", ms);
  const std::string line =
      time + std::string(direction == TraceDirection::SENT ? "  -> " : "  <- ") + hex + "  " + text + "\n";
  if (file_) {
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
  } else {
    *out_ << line << std::flush;
  }
}

std::FILE* OpenTraceFile(const std::string& path, std::string& reason) {
#ifdef _WIN32
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) reason = std::strerror(errno);
  return file;
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    reason = errno == ELOOP ? "a symbolic link, not followed" : std::strerror(errno);
    return nullptr;
  }
  // A file that was there keeps no wider mode: the trace carries the module image.
  if (::fchmod(fd, 0600) != 0) {
    reason = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "w");
  if (!file) {
    reason = std::strerror(errno);
    ::close(fd);
  }
  return file;
#endif
}

}  // namespace orna::cli
