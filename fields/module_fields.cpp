/*
 * Turns the stored numbers of a module's basic fields into the texts shown for them. The PLC type,
 * media and HS link mode lists are built on request, and a value is its position in the list. The
 * text functions for these fields look it up through ListEntry, which falls back to the number.
 */
#include "fields/module_fields.h"

#include "res/strings.h"

namespace orna {
namespace {

// The position is the stored index, so a new order would give existing values other texts.
constexpr std::string_view kVornaMedia[kVornaMediaCount] = {"AUTO",      "10M/HALF(AUI)", "10M/FULL",    "100M/HALF",
                                                            "100M/FULL", "FX/100M/HALF",  "FX/100M/FULL"};

}  // namespace

std::vector<std::string> PlcTypeEntries() { return {"WQ-G", "WQ-F", "WQ-E", "TR-B", "TR-A"}; }

std::vector<std::string> MediaEntries(ModuleKind kind) {
  if (kind == VORNA) return {std::begin(kVornaMedia), std::end(kVornaMedia)};
  return {"10B-2/5", "10B-T"};
}

std::vector<std::string> HsLinkModeEntries(ModuleKind kind) {
  if (kind != VORNA) return {};
  return {std::string(LoadString(str::kExtendedMode)), std::string(LoadString(str::kBasicMode))};
}

std::string_view VornaMediaText(int index) {
  return index >= 0 && index < kVornaMediaCount ? kVornaMedia[index] : std::string_view();
}

std::string ListEntry(const std::vector<std::string>& list, unsigned index) {
  return index < list.size() ? list[index] : std::to_string(index);
}

std::string ModuleKindText(int kind) {
  return kind == VORNA ? "VORNA" : kind == ORNA ? "ORNA" : std::to_string(unsigned(kind));
}

std::string PlcTypeText(unsigned plcType) { return ListEntry(PlcTypeEntries(), plcType); }

std::string MediaText(int kind, unsigned media) {
  // The dialog opens ORNA's list on "10B-T" for any value but 0.
  if (kind != VORNA) return ListEntry(MediaEntries(ORNA), media != 0 ? 1 : 0);
  // Index 2 gives "10M/FULL"; 7 is past the seven entries and gives "7".
  return ListEntry(MediaEntries(VORNA), media);
}

std::string HsLinkModeText(unsigned mode) { return ListEntry(HsLinkModeEntries(VORNA), mode); }

}  // namespace orna
