#include "online/transfer.h"

#include "online/link_report.h"

namespace orna {

bool RunChunkedTransfer(OnlineContext& ctx, std::string_view caption, std::string_view status, ChunkSteps& steps) {
  if (ctx.CancelRequested()) return false;
  const LoaderLine line = ctx.Line();
  ctx.progress.Open(ctx.owner, caption, status);
  uint8_t sequence = 0;
  for (;;) {
    const bool cancel = ctx.CancelRequested();
    SendLoaderFrame(line, 'z', steps.Body(cancel, sequence));
    sequence = sequence == 99 ? 0 : uint8_t(sequence + 1);
    if (cancel) break;
    steps.Sent();
    LoaderReply reply;
    const LinkResult awaited = ReadReply(line, 'z', reply, steps.ReplyBytesKept(), steps.ReplyTimeoutMs());
    ReportLinkFailure(ctx.messages, ctx.owner, awaited);
    const bool replied = awaited.Succeeded();
    if (!replied) steps.Unanswered(awaited);
    const ChunkResult result = replied ? steps.Taken(reply) : ChunkResult::FAILED;
    if (result == ChunkResult::MORE) continue;
    if (result == ChunkResult::DONE) {
      ctx.progress.Close();
      return true;
    }
    // A Cancel during the wait: the next request goes out as the cancel request.
    if (ctx.CancelRequested() && steps.CancelFollows(replied)) continue;
    break;
  }
  ctx.progress.Close();
  return false;
}

// Needs a total above 0. The fraction is cut off: 2 of 3 gives "66".
std::string RateText(uint32_t done, uint32_t total) {
  return std::to_string(int(double(done) * 100.0 / double(total)));
}

}  // namespace orna
