// Arbitrary reply bytes from the line, through ReadReply and every check of the
// loader replies, the block read (up to the image parsers), the memory page and
// the remote-parameter replies. The first byte picks the road.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/link_fakes.h"
#include "model/project.h"
#include "online/link_report.h"
#include "online/memory.h"
#include "online/read.h"
#include "online/remote.h"
#include "support/scripted_messages.h"

namespace {

using orna::testing::ScriptedLine;

// Each reply runs up to and including an EOT; the rest is the last reply.
void AnswerWith(ScriptedLine& line, const uint8_t* data, size_t size) {
  std::vector<uint8_t> reply;
  for (size_t i = 0; i < size; ++i) {
    reply.push_back(data[i]);
    if (data[i] == orna::EOT) {
      line.Answer(reply);
      reply.clear();
    }
  }
  if (!reply.empty()) line.Answer(reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t road = data[0] % 5;
  data++;
  size--;
  ScriptedLine line;
  orna::testing::ScriptedMessages messages;
  orna::Link channel;
  orna::OnlineContext ctx{messages, nullptr, line.ticks, orna::NoProgress(), &channel};
  if (!channel.Open(orna::ChoosePort("COM1", nullptr), orna::testing::ScriptedConfig(line))) return 0;
  AnswerWith(line, data, size);

  switch (road) {
    case 0: {
      const orna::LoaderLine link = ctx.Line();
      orna::SendLoaderFrame(link, 'y', "CFF");
      orna::LoaderReply reply;
      if (orna::ReadReply(link, 'y', reply, size % 140, 3000)) {
        orna::ReportLinkFailure(messages, nullptr, orna::CheckLinkAck(reply));
        orna::ReportLinkFailure(messages, nullptr, orna::TransferReplyResult(reply));
        orna::ReportLinkFailure(messages, nullptr, orna::NegativeReplyResult(reply));
        orna::DecodeBlockReadReply(reply);
      }
      break;
    }
    case 1:
    case 2: {
      orna::ProjectModel model;
      model.moduleKind = road == 1 ? orna::ORNA : orna::VORNA;
      orna::ReadBlock(model, ctx, 3, size % 2 ? "11" : "44", orna::ReadOptions{size % 3 == 0});
      break;
    }
    case 3:
      orna::ReadMemoryPage(ctx, 1, 0xFF00 + uint32_t(size % 0x100));
      break;
    case 4: {
      channel.Close();
      orna::RemoteForm form;
      orna::LinkState state;
      state.config = orna::testing::ScriptedConfig(line);
      if (size % 2)
        orna::RemoteRead(form, state, channel, messages, nullptr, line.ticks);
      else
        orna::RemoteWrite(form, state, channel, messages, nullptr, line.ticks);
      std::span<const uint8_t> bytes(data, size);
      orna::ReportLinkFailure(messages, nullptr, orna::CheckRemoteReply(bytes));
      if (size >= orna::kRemoteReadReplySize)
        orna::RemoteFormFromReply(
            std::span<const uint8_t, orna::kRemoteReadReplySize>(data, orna::kRemoteReadReplySize));
      break;
    }
  }
  return 0;
}
