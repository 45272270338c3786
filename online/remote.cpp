#include "online/remote.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/bytes.h"
#include "common/c_format.h"
#include "common/c_number.h"
#include "link/loader_bytes.h"
#include "online/link_report.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr int kUnknownResponse = str::kUnknownResponse, kBccIncorrect = str::kBccIncorrect,
              kErrorCode = str::kRemoteErrorCode, kResponseNak = str::kResponseNak;
constexpr uint32_t kRemoteTimeoutMs = 3000;

constexpr std::string_view kEmergency[kEmergencyChoices] = {"Latch", "User Define", "Clear"};

bool StationInRange(const std::string& text) {
  // Only the first nine characters are read, which keeps the number small; 0 and 63 are both
  // accepted.
  std::optional<int64_t> v = StrToLWhole(std::string_view(text).substr(0, 9));
  return v && *v >= 0 && *v <= 63;
}

// Text that gives no number becomes 0, and only the low 16 bits of a number are kept.
uint16_t UnsignedField(const std::string& text) { return uint16_t(ReadDialogUnsigned(text).value_or(0)); }

// Wraps at 256. It both fills the last byte of the frames and checks the last byte of the replies.
uint8_t Sum8(const uint8_t* p, size_t n) {
  uint8_t s = 0;
  for (size_t i = 0; i < n; ++i) s = uint8_t(s + p[i]);
  return s;
}

void Info(MessagePort& messages, Owner owner, int textId, int captionId) {
  ShowMessageById(messages, owner, textId, captionId, BoxStyle::INFORMATION_OK);
}

// The port for one exchange; refused while the PLC connection holds it. The box of
// a failed open names the system's reason, and belongs to no window.
LinkResult OpenRemoteChannel(const LinkState& state, Link& line, MessagePort& messages) {
  LinkResult opened = LinkResult::Failure(LinkCode::OPEN_FAILED, str::kCantOpenComPort, str::kCommunicationError);
  if (!state.link.IsOpen()) {
    LinkResult tried = line.Open(state.port, state.config);
    if (tried) return tried;
    opened.reason = std::move(tried.reason);
    line.Close();
  }
  ReportLinkFailure(messages, nullptr, opened);
  return opened;
}

// The size of the reply to the remote command `command`; 0 for none.
size_t RemoteReplySize(uint8_t command) {
  return command == 0x90 ? kRemoteWriteReplySize : command == 0x91 ? kRemoteReadReplySize : 0;
}

// Takes exactly n bytes, however many pieces they arrive in. A whole reply to the
// other remote command (the late answer of an exchange given up, perhaps by another
// program run) is dropped: its header says so and how long it is.
class FixedReply final : public ReplyTaker {
 public:
  FixedReply(std::vector<uint8_t>& reply, size_t n, uint8_t command) : reply_(reply), command_(command) {
    reply_.assign(n, 0);
  }
  // Byte by byte until the header is in, so that a stale reply is never read into the next.
  size_t Wanted() const override {
    if (dropping_ > 0) return dropping_;
    return got_ < kHeader ? 1 : reply_.size() - got_;
  }
  bool Accept(const uint8_t* bytes, size_t count) override {
    if (dropping_ > 0) {
      dropping_ -= std::min(dropping_, count);
      return false;
    }
    std::copy(bytes, bytes + count, reply_.begin() + ptrdiff_t(got_));
    got_ += count;
    if (got_ == kHeader && IsOtherReply()) {
      dropping_ = RemoteReplySize(reply_[1]) - kHeader;
      got_ = 0;
      return false;
    }
    return got_ == reply_.size();
  }

 private:
  static constexpr size_t kHeader = 4;  // ACK, the command, the size in two bytes

  bool IsOtherReply() const {
    const size_t size = RemoteReplySize(reply_[1]);
    return reply_[0] == ACK && reply_[1] != command_ && size != 0 && reply_[2] == 0 && reply_[3] == size;
  }

  std::vector<uint8_t>& reply_;
  uint8_t command_;
  size_t got_ = 0;
  size_t dropping_ = 0;
};

// Gives up more than 3000 ms after the start.
Awaited AwaitReply(Link& line, Ticks& ticks, std::vector<uint8_t>& reply, size_t n, uint8_t command) {
  FixedReply taker(reply, n, command);
  ReplyWait wait;
  wait.timeoutMs = kRemoteTimeoutMs;
  return line.AwaitReply(ticks, taker, wait);
}

// What became of the wait for a reply.
LinkResult AwaitedResult(Awaited awaited, const Link& line) {
  switch (awaited) {
    case Awaited::COMPLETE:
      return LinkResult::Ok();
    case Awaited::CANCELLED:
      return LinkResult::Failure(LinkCode::CANCELLED, 0, 0);
    case Awaited::LINE_LOST:
      return LinkResult::Failure(LinkCode::LINE_LOST, 0, str::kNoResponse, line.LostLineText());
    case Awaited::TIMED_OUT:
    case Awaited::QUIET:
      break;
  }
  return LinkResult::Failure(LinkCode::TIMED_OUT, str::kTimeOut, str::kNoResponse);
}

struct Exchanged {
  LinkResult result;
  bool sent = false;  // the frame went out: the module may have taken it
};

// Drains the line, sends the frame and awaits its reply; on a failure the channel is
// closed before the box.
Exchanged Exchange(Link& line, std::span<const uint8_t> frame, size_t replySize, std::vector<uint8_t>& reply,
                   MessagePort& messages, Owner owner, Ticks& ticks) {
  // Whatever comes before the request belongs to no request of this exchange.
  line.DrainUntilQuiet(ticks);
  const bool sent = line.Write(frame.data(), frame.size()) == int(frame.size());
  // The channel's words for a lost line are taken before it goes.
  Exchanged exchanged{AwaitedResult(sent ? AwaitReply(line, ticks, reply, replySize, frame[1]) : Awaited::LINE_LOST, line),
                      sent};
  if (exchanged.result) return exchanged;
  line.Close();
  ReportLinkFailure(messages, owner, exchanged.result);
  return exchanged;
}

}  // namespace

std::string_view EmergencyText(int index) {
  // The range test also covers -1, which RemoteFormFromReply gives for an unknown setting.
  return index >= 0 && index < kEmergencyChoices ? kEmergency[index] : std::string_view();
}

std::optional<int> CheckRemoteForm(const RemoteForm& form, MessagePort& messages, Owner owner) {
  if (!StationInRange(form.self)) {
    ShowMessageById(messages, owner, str::kInvalidSelfStationNo, str::kFrameEditor, BoxStyle::WARNING_OK);
    return remote_ctl::kSelfStation;
  }
  if (!StationInRange(form.mother)) {
    ShowMessageById(messages, owner, str::kInvalidMotherStationNo, str::kFrameEditor, BoxStyle::WARNING_OK);
    return remote_ctl::kMotherStation;
  }
  if (!StrToLWhole(form.interval)) {
    ShowMessageById(messages, owner, str::kInvalidTxScanTime, str::kFrameEditor, BoxStyle::WARNING_OK);
    return remote_ctl::kInterval;
  }
  return std::nullopt;
}

std::array<uint8_t, kRemoteWriteFrameSize> BuildRemoteWriteFrame(const RemoteForm& form) {
  // Zeroed first, so the bytes not set below go out as 0 and count as such in the sum.
  std::array<uint8_t, kRemoteWriteFrameSize> f{};
  f[0] = 0x05;
  f[1] = 0x90;
  StoreBe16(&f[2], uint16_t(kRemoteWriteFrameSize));
  StoreBe16(&f[4], UnsignedField(form.self));
  StoreBe16(&f[6], UnsignedField(form.mother));
  // High byte first: an interval of 1000 is stored as 03 E8.
  StoreBe16(&f[8], UnsignedField(form.interval));
  StoreBe16(&f[10], uint16_t(form.emergency));
  StoreBe16(&f[12], uint16_t(form.media));
  StoreBe16(&f[14], 0xFFFF);
  // Must come last, since it sums bytes 0 to 58 as they will be sent.
  f[59] = Sum8(f.data(), 59);
  return f;
}

std::array<uint8_t, kRemoteReadFrameSize> BuildRemoteReadFrame() {
  // Bytes 2 and 3 hold the frame's own length, 8. The sum of the first seven bytes is 05 + 91 + 08
  // = 9E in hex.
  std::array<uint8_t, kRemoteReadFrameSize> f{0x05, 0x91, 0x00, 0x08, 0, 0, 0, 0};
  f[7] = Sum8(f.data(), 7);
  return f;
}

LinkResult CheckRemoteReply(std::span<const uint8_t> reply) {
  if (reply.size() < kRemoteWriteReplySize || reply[0] != ACK)
    return LinkResult::Failure(LinkCode::BAD_REPLY, kUnknownResponse, str::kCommunicationError);
  if (Sum8(reply.data(), reply.size() - 1) != reply.back())
    return LinkResult::Failure(LinkCode::BAD_REPLY, kBccIncorrect, str::kCommunicationError);
  if (reply[4] != 0)
    return LinkResult::Failure(LinkCode::REFUSED, 0, kResponseNak, FormatC(LoadString(kErrorCode), {unsigned(reply[4])}));
  return LinkResult::Ok();
}

RemoteForm RemoteFormFromReply(std::span<const uint8_t, kRemoteReadReplySize> reply) {
  RemoteForm form;
  form.self = std::to_string(LoadBe16(&reply[8]));
  form.mother = std::to_string(LoadBe16(&reply[10]));
  form.interval = std::to_string(LoadBe16(&reply[12]));
  uint16_t emergency = LoadBe16(&reply[14]), media = LoadBe16(&reply[16]);
  form.emergency = emergency < kEmergencyChoices ? int(emergency) : -1;
  form.media = media < kVornaMediaCount ? int(media) : -1;
  form.emergencyValue = emergency;
  form.mediaValue = media;
  return form;
}

RemoteWriteResult RemoteWrite(const RemoteForm& form, const LinkState& state, Link& line, MessagePort& messages,
                              Owner owner, Ticks& ticks) {
  if (std::optional<int> refused = CheckRemoteForm(form, messages, owner)) return {refused, LinkResult::Ok()};
  const auto frame = BuildRemoteWriteFrame(form);
  if (LinkResult opened = OpenRemoteChannel(state, line, messages); !opened) return {std::nullopt, std::move(opened)};
  std::vector<uint8_t> reply;
  Exchanged exchanged = Exchange(line, frame, kRemoteWriteReplySize, reply, messages, owner, ticks);
  if (!exchanged.result) {
    // The frame went out: the module may hold the new values, only its answer is missing.
    if (exchanged.sent && !line.CancelRequested())
      ShowMessageById(messages, owner, str::kRemoteWriteUnconfirmed, str::kWriteRemoteParams, BoxStyle::WARNING_OK);
    return {std::nullopt, std::move(exchanged.result)};
  }
  LinkResult checked = CheckRemoteReply(reply);
  ReportLinkFailure(messages, owner, checked);
  line.Close();
  if (checked) Info(messages, owner, str::kRemoteParamsWritten, str::kWriteRemoteParams);
  return {std::nullopt, std::move(checked)};
}

LinkResult RemoteRead(RemoteForm& form, const LinkState& state, Link& line, MessagePort& messages, Owner owner,
                      Ticks& ticks) {
  const auto frame = BuildRemoteReadFrame();
  if (LinkResult opened = OpenRemoteChannel(state, line, messages); !opened) return opened;
  std::vector<uint8_t> reply;
  Exchanged exchanged = Exchange(line, frame, kRemoteReadReplySize, reply, messages, owner, ticks);
  if (!exchanged.result) return std::move(exchanged.result);
  LinkResult checked = CheckRemoteReply(reply);
  if (checked)
    form = RemoteFormFromReply(std::span<const uint8_t, kRemoteReadReplySize>(reply.data(), kRemoteReadReplySize));
  ReportLinkFailure(messages, owner, checked);
  line.Close();
  if (checked) Info(messages, owner, str::kRemoteParamsRead, str::kReadRemoteParams);
  return checked;
}

}  // namespace orna
