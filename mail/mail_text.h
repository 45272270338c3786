// The texts with which the e-mail dialogs list address entries, messages and
// items, and the e-mail data of a project as one report text.
#pragma once

#include <optional>
#include <string>

#include "model/project.h"

namespace orna {

// "%03d" for an empty entry, "%03d  USR  %s  %s" for a user (stored name and
// address with their quotes and brackets), "%03d  GRP  %s" for a group.
std::string FormatAddressLine(int entry, const AddressEntry& address);

// "%03d  %s": a user as the group editor lists it, or a member with "?????" in
// place of the name when the entry is no longer a user.
std::string FormatMemberLine(const ProjectModel& model, int entry);

// "%03d" for an empty slot, else "%03d  %s" with the title.
std::string FormatMessageLine(int slot, const std::optional<MailMessage>& message);

// String: the text; MX: "MX"; MB: "MB[<length>]" ("MB[FFFF]" for the open
// length); then " \x14" when the item ends its line.
std::string FormatItemLine(const MailItem& item);

// The e-mail data of a VORNA project (empty for ORNA): the settings without the
// password, the occupied address entries and the messages with their items.
std::string FormatMailInfo(const ProjectModel& model);

}  // namespace orna
