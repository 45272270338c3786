#include "cli/json_names.h"

#include <initializer_list>
#include <utility>

#include "model/records.h"

namespace orna::cli {
namespace {

using Names = std::initializer_list<std::pair<int64_t, std::string_view>>;

std::string_view NameOf(int64_t value, Names names) {
  for (const auto& [v, name] : names)
    if (v == value) return name;
  return {};
}

}  // namespace

std::string_view KindName(int64_t kind) { return NameOf(kind, {{ORNA, "orna"}, {VORNA, "vorna"}}); }

std::string_view PlcTypeName(int64_t plcType) {
  return NameOf(plcType, {{0, "wq-g"}, {1, "wq-f"}, {2, "wq-e"}, {3, "tr-b"}, {4, "tr-a"}});
}

std::string_view MediaName(int64_t kind, int64_t media) {
  // The standard module takes any value but 0 as twisted pair, as its editor does.
  if (kind != VORNA) return media == 0 ? "10b-2-5" : media > 0 && media <= 0xFFFF ? "10b-t" : "";
  return NameOf(media, {{0, "auto"},
                        {1, "10m-half-aui"},
                        {2, "10m-full"},
                        {3, "100m-half"},
                        {4, "100m-full"},
                        {5, "fx-100m-half"},
                        {6, "fx-100m-full"}});
}

// Only the fast module has an HS link: the standard one's field is a number without a name.
std::string_view HsLinkModeName(int64_t kind, int64_t mode) {
  return kind == VORNA ? NameOf(mode, {{0, "extended"}, {1, "basic"}}) : std::string_view();
}

std::string_view EmergencyName(int64_t emergency) {
  return NameOf(emergency, {{0, "latch"}, {1, "user"}, {2, "clear"}});
}

std::string_view DirectionName(int64_t direction) { return NameOf(direction, {{SEND, "send"}, {RECEIVE, "receive"}}); }

std::string_view SegmentKindName(int64_t kind) {
  return NameOf(kind, {{SEGMENT_NONE, "none"}, {CONST, "const"}, {ARRAY, "array"}, {SKIP, "skip"}});
}

std::string_view DataFormatName(int64_t format) { return NameOf(format, {{HEX, "hex"}, {ASCII, "ascii"}}); }

std::string_view AsciiConversionName(int64_t conversion) { return NameOf(conversion, {{1, "none"}, {2, "set"}}); }

}  // namespace orna::cli
