// `orna plant`: a whole plant at once, from its list of modules. `check` reads the
// list; the runs (verify, backup, write, scan) are in plant_runs.cpp.
#include <ostream>
#include <set>

#include "cli/command.h"
#include "cli/plant_commands.h"
#include "plant/plant_file.h"

namespace orna {
namespace cli {
namespace {

int CheckCommand(const Arguments& a, CommandIo io) {
  if (a.Positionals().size() != 2) return UsageError(a, io, "plant check needs one list");
  const PlantFile plant = LoadPlantFile(a.Positionals()[1]);
  if (!ReportListErrors(plant, io)) return kExitUsage;
  std::set<std::string> ports;
  for (const PlantModule& m : plant.parse.list.modules) ports.insert(PortKey(PortPath(plant, m)));
  if (!a.Quiet())
    io.out << plant.path << ": " << plant.parse.list.modules.size() << " modules on " << ports.size() << " ports\n";
  return io.out.flush() ? kExitDone : kExitFailed;
}

int PlantCommand(const Arguments& a, CommandIo io) {
  if (a.Positionals().empty()) return UsageError(a, io, "plant needs check, verify, backup, write or scan");
  const std::string& action = a.Positionals()[0];
  if (action == "check") return CheckCommand(a, io);
  return UsageError(a, io, "plant takes check, not " + action);
}

}  // namespace

bool ReportListErrors(const PlantFile& plant, CommandIo io) {
  for (const PlantListError& e : plant.parse.errors) {
    if (e.row == 0)
      io.err << "orna plant: " << plant.path << ": " << e.message << "\n";
    else
      io.err << "orna plant: " << plant.path << ": " << FormatPlantListError(e) << "\n";
  }
  if (plant.parse.moreErrors) io.err << "orna plant: " << plant.path << ": " << plant.parse.moreErrors << " more faults\n";
  io.err << std::flush;
  return plant.parse.Ok();
}

extern const Command kPlantCommand;
const Command kPlantCommand{
    "plant",
    "verify, back up, write or scan every module of a plant",
    "check PLANT.csv",
    "Works every module of a plant list: a CSV file with a header row naming the\n"
    "columns name, port, cpu (single, a or b; default single), slot (0..55) and\n"
    "project (a frame file, relative to the list's folder), and optionally line,\n"
    "notes and any other column. `check` reads the list and names the row and the\n"
    "column of each fault.\n",
    {},
    PlantCommand,
    "Exit status: 0 the list is sound, 2 it has faults (or the command line was wrong).\n",
};

}  // namespace cli
}  // namespace orna
