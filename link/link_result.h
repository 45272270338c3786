// What became of a request to the PLC or of opening its port, and, for a failure,
// what the user must be told: the table's text and caption of its box, and the
// system's or the channel's own words where there are any. The link only says it;
// the operation that made the request shows it (online/link_report.h).
#pragma once

#include <string>
#include <utility>

namespace orna {

enum class LinkCode {
  OK,
  CANCELLED,    // a Cancel ended the wait: nothing is told
  TIMED_OUT,    // no whole reply within the time
  LINE_LOST,    // the device or the server went away, or refused the request
  REFUSED,      // the PLC answered NAK
  BAD_REPLY,    // a reply came that is not the answer (wrong echo, BCC, no EOT, unknown)
  OPEN_FAILED,  // the port could not be opened
};

struct LinkResult {
  LinkCode code = LinkCode::OK;
  // The table's text of the box; 0 when `reason` is the whole text (a lost line's).
  int textId = 0;
  int captionId = 0;
  // The system's or the channel's words, shown after the table's text.
  std::string reason;

  static LinkResult Ok() { return {}; }
  static LinkResult Failure(LinkCode code, int textId, int captionId, std::string reason = {}) {
    return {code, textId, captionId, std::move(reason)};
  }
  bool Succeeded() const { return code == LinkCode::OK; }
  explicit operator bool() const { return Succeeded(); }
  // Whether the user is told of it: not of a success, not of a Cancel.
  bool Told() const { return code != LinkCode::OK && code != LinkCode::CANCELLED; }
};

}  // namespace orna
