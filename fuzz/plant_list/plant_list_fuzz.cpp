// Plant lists from arbitrary bytes: nothing may crash or read outside its buffer,
// every module kept is one the checks passed, and what is kept stays bounded.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <tuple>

#include "plant/plant_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const orna::PlantListParse parse = orna::ParsePlantList(text);
  if (parse.errors.size() > orna::kMaxPlantListErrors) __builtin_trap();
  if (parse.list.modules.size() > orna::kMaxPlantModules) __builtin_trap();
  std::set<std::tuple<std::string, int16_t, int>> slots;
  for (const orna::PlantModule& m : parse.list.modules) {
    if (m.name.empty() || m.slot < 0 || m.slot > 55 || m.cpu < 0 || m.cpu > 2 || m.project.empty()) __builtin_trap();
    if (m.name.size() > orna::kMaxPlantFieldBytes) __builtin_trap();
    if (!slots.insert({orna::PortKey(m.port), m.cpu, m.slot}).second) __builtin_trap();
    for (const orna::PlantListError& e : parse.errors) (void)orna::FormatPlantListError(e);
  }
  return 0;
}
