// Texts of the model's own refusals, which the string table never had. They
// are C formats like the table's and are shown with the caption "Orna Editor".
#pragma once

namespace orna {

inline constexpr const char* kProjectTooLargeText =
    "The project is too large for the module: the frame block would take %u bytes, at most 65535 fit.";
inline constexpr const char* kTooManyGroupsText = "The project has %d groups, at most 20 fit in the module.";
inline constexpr const char* kTooManyItemsText = "Message %03d has %d items, at most 128 fit in the module.";
inline constexpr const char* kConstTooLongText =
    "Frame [%s] of group [%s]: segment %d holds %u data bytes, at most 32 fit.";
inline constexpr const char* kTooManyMembersText = "Address entry %03d lists %u members, at most 64 fit.";
inline constexpr const char* kSaveFailedText = "The file [%s] could not be saved: %s.";
inline constexpr const char* kSecretReadableText =
    "The file [%s] holds the e-mail password, and other users may read it (chmod go-r keeps it to you).";
inline constexpr const char* kCantOpenReasonText = "%s (%s)";

}  // namespace orna
