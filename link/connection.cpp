#include "link/connection.h"

#include "res/strings.h"

namespace orna {
namespace {

constexpr int kConnected = str::kConnectionCompleted, kConnectCaption = str::kConnect;
constexpr int kDisconnected = str::kDisconnectionCompleted;
constexpr int kNotDisconnected = str::kDisconnectionNotCompleted;

// "Can't open port" keeps its text; the system's reason follows.
void ReportOpenFailure(LinkContext& link, const std::string& reason) {
  ShowMessageWithReason(link.messages, link.owner, str::kCantOpenPort, str::kCommunicationError, BoxStyle::WARNING_OK,
                        reason);
}

// The 'v' reply is accepted on ACK and a lower-case echo; its BCC and EOT are not read.
bool SelectCpu(LinkContext& link, int16_t cpuMode) {
  SendLoaderFrame(link, 'v', cpuMode == 1 ? "0" : "1");
  LoaderReply reply;
  if (!ReadReply(link, 'v', reply, 5, kReplyTimeoutMs)) return false;
  if (reply[0] == ACK && reply[1] == 'v') return true;
  ReportNegativeReply(link.messages, link.owner, reply);
  return false;
}

// The 'y' requests: connect "CFF", disconnect "DFF".
bool LinkExchange(LinkContext& link, std::string_view body, bool clearLineErrors) {
  SendLoaderFrame(link, 'y', body);
  LoaderReply reply;
  if (!ReadReply(link, 'y', reply, 6, kReplyTimeoutMs, str::kNoResponse, clearLineErrors)) return false;
  if (reply[0] == ACK) return CheckLinkAck(link.messages, link.owner, reply) == 1;
  ReportNegativeReply(link.messages, link.owner, reply);
  return false;
}

void CloseLink(LinkState& state) { state.link.Close(); }

}  // namespace

std::string CpuLabel(int16_t cpuMode) {
  switch (cpuMode) {
    case 1:
      return std::string(LoadString(str::kCpuRedundancyA));
    case 2:
      return std::string(LoadString(str::kCpuRedundancyB));
    default:
      return std::string(LoadString(str::kCpuSingle));
  }
}

int Connect(LinkState& state, LinkContext& link, CpuChooser& chooser, LinkMenu& menu) {
  if (!state.link.IsOpen()) {
    // A choice that opens nothing (no port name, or COM names while the settings
    // file cannot be read) fails with that reason rather than opening some other port.
    if (!state.link.Open(state.port, state.config)) {
      ReportOpenFailure(link, state.link.OpenError());
      CloseLink(state);
      return -1;
    }
  }
  // Whatever a program that went away left coming is no answer to this connect.
  state.link.DrainUntilQuiet(link.ticks);
  if (state.cpuMode != 0) {
    if (!chooser.ChooseCpu(state.cpuMode) || !SelectCpu(link, state.cpuMode)) {
      CloseLink(state);
      return -1;
    }
  }
  if (!LinkExchange(link, "CFF", false)) {
    // The command handler's part: a refused or unanswered connect never leaves the port open.
    CloseLink(state);
    return -1;
  }
  ShowMessageById(link.messages, link.owner, kConnected, kConnectCaption, BoxStyle::INFORMATION_OK);
  menu.SetConnected(true, CpuLabel(state.cpuMode));
  return 0;
}

int Disconnect(LinkState& state, LinkContext& link, LinkMenu& menu) {
  if (state.link.Lost()) {
    // The hang-up was told where it was found; a request on the dead line would
    // only tell it again.
    CloseLink(state);
    menu.SetConnected(false, "");
    return -1;
  }
  CommStatus status;
  state.link.Status(status);
  bool accepted = LinkExchange(link, "DFF", true);
  CloseLink(state);
  menu.SetConnected(false, "");
  if (accepted) {
    ShowMessageById(link.messages, link.owner, kDisconnected, str::kDisconnectSuccess, BoxStyle::INFORMATION_OK);
    return 0;
  }
  ShowMessageById(link.messages, link.owner, kNotDisconnected, str::kDisconnectFail, BoxStyle::WARNING_OK);
  return -1;
}

}  // namespace orna
