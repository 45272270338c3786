// `orna --trace`: the line's traffic as one line per frame sent and per reply,
// with the time since the command started, the direction, the hex and the
// printable text; the e-mail password masked unless it is asked for.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "link/trace.h"

namespace orna::cli {

class LineTrace {
 public:
  // Lines go to `out`, which outlives the trace, or into `file`, which the trace closes.
  explicit LineTrace(std::ostream& out);
  explicit LineTrace(std::FILE* file);
  ~LineTrace();
  LineTrace(const LineTrace&) = delete;
  LineTrace& operator=(const LineTrace&) = delete;

  // Bytes that are shown as "**" wherever they appear, as they are or in the
  // loader frames' hex; nothing for an empty secret.
  void Mask(const std::string& secret);

  void Bytes(TraceDirection direction, const uint8_t* bytes, size_t count);
  // Ends the reply that is being gathered; the next bytes start another line.
  void Flush();

  ByteTraceSink Sink();

 private:
  void Line(TraceDirection direction, double ms, std::vector<uint8_t> bytes);

  std::ostream* out_ = nullptr;
  std::FILE* file_ = nullptr;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::vector<std::string> secrets_;
  std::vector<uint8_t> reply_;
  double replyAt_ = 0;
};

// Opens FILE for --trace-file: made or emptied, its owner's alone (0600), a link
// not followed. nullptr with the reason when it cannot be.
std::FILE* OpenTraceFile(const std::string& path, std::string& reason);

}  // namespace orna::cli
