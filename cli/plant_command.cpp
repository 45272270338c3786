// `orna plant`: a whole plant at once, from its list of modules. `check` reads the
// list; the runs (verify, backup, write, scan) are in plant_runs.cpp.
#include <ostream>
#include <set>

#include "cli/command.h"
#include "cli/plant_commands.h"
#include "plant/plant_file.h"
#include "plant/plant_works.h"

namespace orna {
namespace cli {
namespace {

int CheckCommand(const Arguments& a, CommandIo io) {
  if (a.Positionals().size() != 2) return UsageError(a, io, "plant check needs one list");
  PlantFile plant = LoadPlantFile(a.Positionals()[1]);
  CheckListProjects(plant);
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
  if (action == "verify" || action == "backup" || action == "write" || action == "scan") return RunPlant(a, io);
  return UsageError(a, io, "plant takes check, verify, backup, write or scan, not " + action);
}

}  // namespace

bool ReportListErrors(const PlantFile& plant, CommandIo io) {
  for (const PlantListError& e : plant.parse.errors) {
    if (e.row == 0)
      io.err << "orna plant: " << plant.path << ": " << e.message << "\n";
    else
      io.err << "orna plant: " << plant.path << ": " << FormatPlantListError(e) << "\n";
  }
  if (plant.parse.moreErrors)
    io.err << "orna plant: " << plant.path << ": " << plant.parse.moreErrors << " more faults\n";
  io.err << std::flush;
  return plant.parse.Ok();
}

extern const Command kPlantCommand;
const Command kPlantCommand{
    "plant",
    "verify, back up, write or scan every module of a plant",
    "check PLANT.csv\n"
    "verify PLANT.csv [--only=NAME,...] [--line=L] [--jobs=N] [--json] [--junit=FILE] [--html=FILE]\n"
    "backup PLANT.csv --into=DIR [OPTIONS]\n"
    "write PLANT.csv [--what=WHAT] [--changed-only] [--keep-going] [--yes] [OPTIONS]\n"
    "scan PLANT.csv [OPTIONS]",
    "Works every module of a plant list: a CSV file with a header row naming the\n"
    "columns name, port, cpu (single, a or b; default single), slot (0..55) and\n"
    "project (a frame file, relative to the list's folder), and optionally line,\n"
    "notes and any other column. `check` reads the list and names the row and the\n"
    "column of each fault; it opens every project too, and names one that cannot\n"
    "be opened whole or that a write would refuse.\n"
    "Modules on different ports run side by side, at most --jobs at once; modules\n"
    "that share a port run one after another on one connection. On a terminal a\n"
    "table shows every module as it runs; otherwise each module gets a line on\n"
    "standard error as it ends. Ctrl-C cancels every module that runs, disconnects\n"
    "them all and writes the reports for what ended (exit status 130).\n"
    "verify: each module is same, differs, unreachable (its line could not be opened\n"
    "or the PLC connected) or failed (a fault during the exchange).\n"
    "backup: reads every module into DIR/<UTC date and time>/<name>.ent with a\n"
    "manifest.json, and says which modules changed since the previous backup in\n"
    "DIR and which differ from their project. A module that fails leaves no file.\n"
    "write: writes each module's project; it asks on a terminal and needs --yes\n"
    "otherwise. A project that `orna write` refuses (too large for the module's\n"
    "blocks, or e-mail events naming a message the module cannot send) is not\n"
    "written: its module fails with the same message and its line is not used.\n"
    "Put the message right in the editor's E-Mail > Messages, choose another in\n"
    "E-Mail > Settings, or turn off Use E-Mail there, as `orna write --help` says.\n"
    "It starts no further module after the first failure unless\n"
    "--keep-going; the result says which modules were written, which were not and\n"
    "which may be incomplete.\n"
    "scan: the slots of every port in the list, and whether each module is there.\n",
    {{"only", "NAME,...", "only the modules named (more than once, or apart by commas)", true},
     {"line", "L", "only the modules of the line L"},
     {"jobs", "N", "how many ports work at once, 1..256 (default 16)"},
     {"json", "", "print the run as one JSON object"},
     {"junit", "FILE", "write the run as a JUnit XML report"},
     {"html", "FILE", "write the run as a page for a browser"},
     {"into", "DIR", "where backup makes its folder (backup)"},
     {"what", "WHAT", "params, frames or all (write; default all)", false, "params frames all"},
     {"changed-only", "", "write only the modules whose verify differs (write)"},
     {"keep-going", "", "go on after a module's write failed (write)"},
     {"yes", "", "write without asking (write)"}},
    PlantCommand,
    "Exit status: 0 every module as it should be (check: the list is sound), 1 some\n"
    "differ (verify), 2 a module unreachable, failed, incomplete or not started, or\n"
    "the list has faults, 130 cancelled by Ctrl-C.\n",
};

}  // namespace cli
}  // namespace orna
