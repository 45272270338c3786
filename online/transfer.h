// The one loop that moves a block in chunks, to the module or from it: a request
// per chunk with its sequence number (00..99, then 00 again), the progress window,
// and Cancel, which sends the next request as the block's cancel request and ends
// the transfer without awaiting an answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/loader_frames.h"
#include "online/context.h"

namespace orna {

// What became of a chunk once its reply was taken.
enum class ChunkResult { MORE, DONE, FAILED };

// The steps of one direction.
class ChunkSteps {
 public:
  virtual ~ChunkSteps() = default;
  // The body of the next 'z' request: the chunk, or with `cancel` the cancel request.
  virtual std::string Body(bool cancel, uint8_t sequence) = 0;
  // After a chunk's request went out, before its reply is awaited.
  virtual void Sent() {}
  virtual size_t ReplyBytesKept() const = 0;
  virtual uint32_t ReplyTimeoutMs() const = 0;
  // The accepted reply of the chunk; a failure is told here.
  virtual ChunkResult Taken(const LoaderReply& reply) = 0;
  // A chunk's reply did not come (or a Cancel ended its wait); its box is shown.
  virtual void Unanswered(const LinkResult& awaited) { (void)awaited; }
  // After a failed chunk with a Cancel pending: whether the cancel request still goes
  // out (`replied`: the chunk's reply had come).
  virtual bool CancelFollows(bool replied) const = 0;
};

// Runs the transfer with the progress window showing caption and status. True when
// the steps said DONE; false after a reported failure or a silent Cancel. A Cancel
// that came before the first request leaves nothing to cancel on the module.
bool RunChunkedTransfer(OnlineContext& ctx, std::string_view caption, std::string_view status, ChunkSteps& steps);

// The rate the progress window shows: done of total in whole percent.
std::string RateText(uint32_t done, uint32_t total);

}  // namespace orna
