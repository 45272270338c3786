// The stable lower-case names that `orna`'s JSON gives the coded values of the
// file and the module, beside their raw numbers. They are not the list texts: a
// translation or a relabelled list changes no script's input. Each gives an empty
// name for a value outside its list.
#pragma once

#include <cstdint>
#include <string_view>

namespace orna::cli {

std::string_view KindName(int64_t kind);                      // orna, vorna
std::string_view PlcTypeName(int64_t plcType);                // wq-g .. tr-a
std::string_view MediaName(int64_t kind, int64_t media);      // 10b-2-5, 10b-t / auto .. fx-100m-full
std::string_view HsLinkModeName(int64_t kind, int64_t mode);  // extended, basic (none for orna)
std::string_view EmergencyName(int64_t emergency);            // latch, user, clear
std::string_view DirectionName(int64_t direction);            // send, receive
std::string_view SegmentKindName(int64_t kind);               // none, const, array, skip
std::string_view DataFormatName(int64_t format);              // hex, ascii
std::string_view AsciiConversionName(int64_t conversion);     // none, set

}  // namespace orna::cli
