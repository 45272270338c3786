#include "plant/plant_file.h"

#include <filesystem>
#include <system_error>

#include "common/utf8_path.h"
#include "link/network_address.h"
#include "files/file_io.h"

namespace orna {
namespace {

namespace fs = std::filesystem;

std::string FromFolder(const std::string& folder, const std::string& relative) {
  fs::path p = PathFromUtf8(relative);
  if (p.is_absolute() || folder.empty()) return relative;
  return Utf8FromPath((PathFromUtf8(folder) / p).lexically_normal());
}

}  // namespace

PlantFile LoadPlantFile(const std::string& path) {
  PlantFile plant;
  plant.path = path;
  std::error_code ec;
  fs::path absolute = fs::absolute(PathFromUtf8(path), ec);
  plant.folder = Utf8FromPath((ec ? PathFromUtf8(path) : absolute).parent_path());
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadFileBytes(path, kMaxPlantListBytes + 1, bytes, reason)) {
    plant.parse.errors.push_back({0, "", reason});
    return plant;
  }
  plant.parse = ParsePlantList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  for (const PlantModule& m : plant.parse.list.modules) {
    const std::string project = ProjectPath(plant, m);
    fs::file_status st = fs::status(PathFromUtf8(project), ec);
    std::string fault;
    if (ec || !fs::exists(st))
      fault = "no project file " + project;
    else if (!fs::is_regular_file(st))
      fault = project + " is not a file";
    if (fault.empty()) continue;
    if (plant.parse.errors.size() < kMaxPlantListErrors)
      plant.parse.errors.push_back({m.row, "project", fault});
    else
      ++plant.parse.moreErrors;
  }
  return plant;
}

std::string ProjectPath(const PlantFile& plant, const PlantModule& module) {
  return FromFolder(plant.folder, module.project);
}

std::string PortPath(const PlantFile& plant, const PlantModule& module) {
  if (IsNetworkPortName(module.port) || module.port.find('/') == std::string::npos) return module.port;
  return FromFolder(plant.folder, module.port);
}

}  // namespace orna
