// A plant list read from its file: the list, the folder its paths are relative to,
// and the checks that need the file system (each module's project file).
#pragma once

#include <string>
#include <vector>

#include "plant/plant_list.h"

namespace orna {

struct PlantFile {
  std::string path;
  std::string folder;  // the list's folder: projects and relative device paths start there
  PlantListParse parse;
};

// Reads and parses the list, then checks that each module's project is a file that
// can be read. A list that cannot be read at all has one error of row 0 saying why.
PlantFile LoadPlantFile(const std::string& path);

// The project file of a module, from the list's folder.
std::string ProjectPath(const PlantFile& plant, const PlantModule& module);

// The port a module's link opens: a relative device path from the list's folder,
// every other form as written.
std::string PortPath(const PlantFile& plant, const PlantModule& module);

}  // namespace orna
