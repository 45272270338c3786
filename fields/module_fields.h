// The texts of the module's basic fields as every room shows them: the module
// kind, the PLC type, media and HS link mode lists, in list order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace orna {

// The fast module's media, which its remote parameters name by the same index.
inline constexpr int kVornaMediaCount = 7;  // "AUTO" .. "FX/100M/FULL"

std::vector<std::string> PlcTypeEntries();
std::vector<std::string> MediaEntries(ModuleKind kind);
std::vector<std::string> HsLinkModeEntries(ModuleKind kind);  // empty for ORNA

// The fast module's media entry of an index; empty outside the list.
std::string_view VornaMediaText(int index);

// The entry of a list; the number itself for a value the list lacks (only a
// foreign file or module holds one).
std::string ListEntry(const std::vector<std::string>& list, unsigned index);

// "ORNA" / "VORNA", as the TYPE choice lists them.
std::string ModuleKindText(int kind);

// The entry of the PLC type list; the number itself for an index the list lacks.
std::string PlcTypeText(unsigned plcType);

// The media entry of the kind's list: for ORNA any value but 0 is "10B-T", as the
// dialog opens it; for VORNA the number itself when it is not a list index.
std::string MediaText(int kind, unsigned media);

// "Extended Mode(200 WORD)" / "Basic Mode(200 WORD)"; the number for any other value.
std::string HsLinkModeText(unsigned mode);

}  // namespace orna
