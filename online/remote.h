// The remote parameters of the module (dialog 1000): two short binary frames,
// 0x90 write and 0x91 read, each on a link opened for the one exchange.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "fields/module_fields.h"
#include "link/connection.h"
#include "link/link_result.h"
#include "platform/message_port.h"
#include "platform/ticks.h"

namespace orna {

// Control ids of dialog 1000, which the field check names.
namespace remote_ctl {
inline constexpr int kDialog = 1000;
inline constexpr int kSelfStation = 1001;
inline constexpr int kMotherStation = 1002;
inline constexpr int kInterval = 1003;
inline constexpr int kEmergency = 1004;
inline constexpr int kMedia = 1005;
inline constexpr int kRead = 1006;
inline constexpr int kWrite = 1007;
}  // namespace remote_ctl

inline constexpr int kEmergencyChoices = 3;  // "Latch", "User Define", "Clear"
inline constexpr size_t kRemoteWriteFrameSize = 60;
inline constexpr size_t kRemoteReadFrameSize = 8;
inline constexpr size_t kRemoteWriteReplySize = 8;
inline constexpr size_t kRemoteReadReplySize = 64;

// The dialog's values: the three edit texts and the two list selections (-1: none).
struct RemoteForm {
  std::string self = "0";
  std::string mother = "0";
  std::string interval = "200";
  int emergency = 2;
  int media = 0;
  // As the module gave them, also when they are outside the lists (-1 above).
  uint16_t emergencyValue = 2;
  uint16_t mediaValue = 0;
};

// The list texts, in list order.
std::string_view EmergencyText(int index);

// The field check before a write: the control of the first field refused (1001,
// 1002, 1003), to focus after its warning box; nothing when every field holds.
std::optional<int> CheckRemoteForm(const RemoteForm& form, MessagePort& messages, Owner owner);

std::array<uint8_t, kRemoteWriteFrameSize> BuildRemoteWriteFrame(const RemoteForm& form);
std::array<uint8_t, kRemoteReadFrameSize> BuildRemoteReadFrame();

// The reply check (ACK, sum in the last byte, error code 0): BAD_REPLY, or REFUSED
// with the module's error code in the text.
LinkResult CheckRemoteReply(std::span<const uint8_t> reply);

// The values of an accepted read reply, as the dialog shows them: numbers as decimal
// text, an index outside its list as -1.
RemoteForm RemoteFormFromReply(std::span<const uint8_t, kRemoteReadReplySize> reply);

// What a write came to: a field the check refused, else what became of the exchange.
struct RemoteWriteResult {
  std::optional<int> refusedField;  // the control to focus after the field's box
  LinkResult exchange;              // a failure told by its box
  bool Written() const { return !refusedField && exchange.Succeeded(); }
};

// Button 1007: the field check, then the write frame and its reply, each told by its
// box ("written" when the module took it). The exchange runs on `line`, opened on the
// state's port for it and closed after it (a Cancel on it ends the wait silently).
RemoteWriteResult RemoteWrite(const RemoteForm& form, const LinkState& state, Link& line, MessagePort& messages,
                              Owner owner, Ticks& ticks);
// Button 1006: `form` replaced by the module's values when it answered; unchanged
// after a failure, which is told by its box.
LinkResult RemoteRead(RemoteForm& form, const LinkState& state, Link& line, MessagePort& messages, Owner owner,
                      Ticks& ticks);

}  // namespace orna
