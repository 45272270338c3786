#include "online/connect.h"

#include "online/link_report.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr int kConnected = str::kConnectionCompleted, kConnectCaption = str::kConnect;
constexpr int kDisconnected = str::kDisconnectionCompleted;
constexpr int kNotDisconnected = str::kDisconnectionNotCompleted;

// The 'v' reply is accepted on ACK and a lower-case echo; its BCC and EOT are not read.
LinkResult SelectCpu(const LoaderLine& line, int16_t cpuMode) {
  SendLoaderFrame(line, 'v', cpuMode == 1 ? "0" : "1");
  LoaderReply reply;
  LinkResult replied = ReadReply(line, 'v', reply, 5, kReplyTimeoutMs);
  if (!replied) return replied;
  if (reply[0] == ACK && reply[1] == 'v') return LinkResult::Ok();
  return NegativeReplyResult(reply);
}

// The 'y' requests: connect "CFF", disconnect "DFF".
LinkResult LinkExchange(const LoaderLine& line, std::string_view body, bool clearLineErrors) {
  SendLoaderFrame(line, 'y', body);
  LoaderReply reply;
  LinkResult replied = ReadReply(line, 'y', reply, 6, kReplyTimeoutMs, str::kNoResponse, clearLineErrors);
  if (!replied) return replied;
  return reply[0] == ACK ? CheckLinkAck(reply) : NegativeReplyResult(reply);
}

// Told, and the port closed: a refused or unanswered connect never leaves it open.
LinkResult ConnectFailed(LinkState& state, LinkContext& context, LinkResult result) {
  ReportLinkFailure(context.messages, context.owner, result);
  state.link.Close();
  return result;
}

}  // namespace

LinkResult Connect(LinkState& state, LinkContext& context, CpuChooser& chooser, LinkMenu& menu) {
  if (!state.link.IsOpen()) {
    // A choice that opens nothing (no port name, or COM names while the settings
    // file cannot be read) fails with that reason rather than opening some other port.
    if (LinkResult opened = state.link.Open(state.port, state.config); !opened)
      return ConnectFailed(state, context, std::move(opened));
  }
  // Whatever a program that went away left coming is no answer to this connect.
  state.link.DrainUntilQuiet(context.ticks);
  if (state.cpuMode != 0) {
    if (!chooser.ChooseCpu(state.cpuMode)) return ConnectFailed(state, context, LinkResult::Failure(LinkCode::CANCELLED, 0, 0));
    if (LinkResult selected = SelectCpu(context.Line(), state.cpuMode); !selected)
      return ConnectFailed(state, context, std::move(selected));
  }
  if (LinkResult accepted = LinkExchange(context.Line(), "CFF", false); !accepted)
    return ConnectFailed(state, context, std::move(accepted));
  ShowMessageById(context.messages, context.owner, kConnected, kConnectCaption, BoxStyle::INFORMATION_OK);
  menu.SetConnected(true, CpuLabel(state.cpuMode));
  return LinkResult::Ok();
}

LinkResult Disconnect(LinkState& state, LinkContext& context, LinkMenu& menu) {
  if (state.link.Lost()) {
    // The hang-up was told where it was found; a request on the dead line would
    // only tell it again.
    LinkResult lost = LinkResult::Failure(LinkCode::LINE_LOST, 0, str::kNoResponse, state.link.LostLineText());
    state.link.Close();
    menu.SetConnected(false, "");
    return lost;
  }
  CommStatus status;
  state.link.Status(status);
  LinkResult accepted = LinkExchange(context.Line(), "DFF", true);
  // The exchange's own failure first, with the port still open as it was found.
  ReportLinkFailure(context.messages, context.owner, accepted);
  state.link.Close();
  menu.SetConnected(false, "");
  if (accepted) {
    ShowMessageById(context.messages, context.owner, kDisconnected, str::kDisconnectSuccess, BoxStyle::INFORMATION_OK);
    return accepted;
  }
  ShowMessageById(context.messages, context.owner, kNotDisconnected, str::kDisconnectFail, BoxStyle::WARNING_OK);
  return accepted;
}

}  // namespace orna
