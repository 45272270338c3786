// `orna plant verify|backup|write|scan`: the run on the terminal. The runner works
// on threads of its own; this thread draws the table (or a line a module as it
// ends), passes a Ctrl-C on as the runner's Cancel, then writes the reports.
#include <chrono>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "cli/command.h"
#include "cli/online_shared.h"
#include "cli/online_terminal.h"
#include "cli/plant_commands.h"
#include "common/printable_bytes.h"
#include "files/file_io.h"
#include "link/channel_threads.h"
#include "plant/plant_file.h"
#include "plant/plant_report.h"
#include "plant/plant_run.h"
#include "plant/plant_works.h"

#ifdef _WIN32
#include <io.h>
#define ORNA_ISATTY(fd) (::_isatty(fd) != 0)
#else
#include <unistd.h>
#define ORNA_ISATTY(fd) (::isatty(fd) == 1)
#endif

namespace orna::cli {
namespace {

std::string Clip(std::string text, size_t width) {
  if (text.size() > width) text = text.substr(0, width - 1) + "~";
  return text;
}

// The modules as they stand, one line each, for the terminal's table.
std::string TableText(PlantAction action, const PlantFile& plant, const PlantRunner& runner,
                      const std::vector<ModuleRun>& runs) {
  std::ostringstream out;
  for (size_t i = 0; i < runs.size(); ++i) {
    const PlantModule& m = plant.parse.list.modules[runner.Selected()[i]];
    const ModuleRun& r = runs[i];
    int64_t end = r.endMs >= 0 ? r.endMs : runner.ElapsedMs();
    double seconds = r.startMs >= 0 ? double(end - r.startMs) / 1000.0 : 0.0;
    std::string what = !Finished(r.state) ? r.progress : r.reason;
    const std::string state = Finished(r.state) ? OutcomeWord(action, r) : StateWord(r.state);
    out << std::left << std::setw(20) << Clip(EscapeControls(m.name), 19) << std::setw(12) << state
        << std::right << std::setw(7) << std::fixed << std::setprecision(1) << seconds << "s  "
        << Clip(EscapeControls(what), 40) << "\x1b[K\n";
  }
  return out.str();
}

// A finished module's line on a pipe or in a log.
std::string EndLine(PlantAction action, const PlantModule& m, const ModuleRun& r) {
  std::string line = "orna plant: " + m.name + ": " + OutcomeWord(action, r);
  if (r.state == ModuleState::DIFFERS) line += " (" + std::to_string(r.differences.size()) + " differences)";
  if (!r.reason.empty()) line += ": " + r.reason;
  return EscapeControls(line);
}

// The run's result on standard output, when no JSON is asked for: a line a module,
// its differences under it.
void PrintSummary(std::ostream& out, const PlantReport& report) {
  for (size_t i = 0; i < report.runs.size(); ++i) {
    const PlantModule& m = report.plant->parse.list.modules[report.selected[i]];
    const ModuleRun& r = report.runs[i];
    out << EscapeControls(m.name) << ": " << OutcomeWord(report.action, r);
    if (!r.reason.empty()) out << ": " << EscapeControls(r.reason);
    if (!r.file.empty())
      out << " into " << EscapeControls(r.file)
          << (r.change == "new" ? " (no earlier backup of it)" : " (" + r.change + " since the previous backup)");
    if (r.differsFromProject) out << ", differs from its project";
    out << "\n";
    for (const std::string& line : DifferenceLines(r)) out << "  " << EscapeControls(line) << "\n";
  }
}

bool WriteReport(const std::string& path, const std::string& text, std::ostream& err) {
  std::string reason;
  if (WriteOutputFile(path, {std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())}, reason))
    return true;
  err << "orna plant: cannot write " << path << ": " << reason << "\n";
  return false;
}

// What the command line asks of the run, once its options are checked.
struct RunChoices {
  PlantAction action = PlantAction::SCAN;
  int jobs = 16;
  int32_t what = int32_t(OPTION_ALL);
};

// Each step below returns the exit status when the command ends there, nothing
// when the run goes on.
std::optional<int> ParseChoices(const Arguments& a, CommandIo io, RunChoices& choices) {
  if (a.Positionals().size() != 2) return UsageError(a, io, "plant " + a.Positionals()[0] + " needs one list");
  const std::string& word = a.Positionals()[0];
  const PlantAction action = word == "verify"   ? PlantAction::VERIFY
                             : word == "backup" ? PlantAction::BACKUP
                             : word == "write"  ? PlantAction::WRITE
                                                : PlantAction::SCAN;
  choices.action = action;
  if (auto j = a.Get("jobs")) {
    char* end = nullptr;
    long v = std::strtol(j->c_str(), &end, 10);
    if (j->empty() || *end || v < 1 || v > 256) return UsageError(a, io, "--jobs is 1..256");
    choices.jobs = int(v);
  }
  std::optional<int32_t> what = int32_t(OPTION_ALL);
  if (a.Get("what")) what = online_cli::ParseWhatOption(a.Get("what"));
  if (!what) return UsageError(a, io, "--what is params, frames or all");
  choices.what = *what;
  if (action != PlantAction::WRITE)
    for (const char* option : {"what", "changed-only", "keep-going", "yes"})
      if (a.Get(option) || a.Flag(option)) return UsageError(a, io, std::string("--") + option + " is for plant write");
  if (action == PlantAction::BACKUP && !a.Get("into")) return UsageError(a, io, "plant backup needs --into DIR");
  if (action != PlantAction::BACKUP && a.Get("into")) return UsageError(a, io, "--into is for plant backup");
  return std::nullopt;
}

// The modules --only and --line choose, in the list's order.
std::optional<int> SelectModules(const Arguments& a, CommandIo io, const PlantFile& plant,
                                 std::vector<size_t>& selected) {
  const auto& modules = plant.parse.list.modules;
  std::set<std::string> only;
  if (a.Get("only")) {
    for (const std::string& name : a.Values("only")) {
      bool known = false;
      for (const PlantModule& m : modules) known = known || m.name == name;
      if (!known) return UsageError(a, io, "no module " + name + " in " + plant.path);
      only.insert(name);
    }
  }
  const std::optional<std::string> line = a.Get("line");
  for (size_t i = 0; i < modules.size(); ++i)
    if ((only.empty() || only.count(modules[i].name)) && (!line || modules[i].line == *line)) selected.push_back(i);
  if (selected.empty()) {
    io.err << "orna plant: no module of " << plant.path << " is chosen\n";
    return kExitUsage;
  }
  return std::nullopt;
}

// A report that cannot be written is told before the line is used, not after the run.
std::optional<int> CheckReportTargets(const Arguments& a, CommandIo io) {
  for (const char* option : {"junit", "html"}) {
    if (auto path = a.Get(option)) {
      if (std::string reason; !CheckOutputTarget(*path, reason)) {
        io.err << "orna plant: cannot write " << *path << ": " << reason << "\n";
        return kExitFailed;
      }
    }
  }
  return std::nullopt;
}

// A write goes ahead with --yes, or once the user types yes on the terminal.
std::optional<int> ConfirmWrite(const Arguments& a, CommandIo io, const PlantFile& plant,
                                const std::vector<size_t>& selected) {
  if (a.Flag("yes")) return std::nullopt;
  if (!ORNA_ISATTY(0) || a.Quiet()) {
    io.err << "orna plant: write needs --yes when it cannot ask on a terminal\n";
    return kExitUsage;
  }
  const auto& modules = plant.parse.list.modules;
  io.err << "Write " << (a.Flag("changed-only") ? "(where the module differs) " : "") << "into these modules?\n";
  for (size_t i : selected)
    io.err << "  " << EscapeControls(modules[i].name) << "  " << EscapeControls(modules[i].port) << " slot "
           << modules[i].slot << "\n";
  io.err << "Type yes to write: " << std::flush;
  std::string answer;
  std::getline(std::cin, answer);
  if (answer != "yes" && answer != "y") {
    io.err << "Nothing written.\n";
    return kExitFailed;
  }
  return std::nullopt;
}

// The work each module gets; a backup first makes its dated folder.
struct ChosenWork {
  std::unique_ptr<PlantWork> work;
  BackupWork* backup = nullptr;  // the work, when it is a backup
  std::string folder;            // the backup's folder
};

std::optional<int> MakeWork(const Arguments& a, CommandIo io, const PlantFile& plant, const RunChoices& choices,
                            ChosenWork& chosen) {
  if (choices.action == PlantAction::VERIFY) {
    chosen.work = std::make_unique<VerifyWork>(plant);
  } else if (choices.action == PlantAction::BACKUP) {
    std::string previous, reason;
    chosen.folder = MakeBackupFolder(*a.Get("into"), previous, reason);
    if (chosen.folder.empty()) {
      io.err << "orna plant: " << reason << "\n";
      return kExitFailed;
    }
    auto b = std::make_unique<BackupWork>(plant, chosen.folder, previous);
    chosen.backup = b.get();
    chosen.work = std::move(b);
  } else if (choices.action == PlantAction::WRITE) {
    chosen.work = std::make_unique<WriteWork>(
        plant, WriteOptions{choices.what, a.Flag("changed-only"), a.Flag("keep-going")});
  } else {
    chosen.work = std::make_unique<ScanWork>(plant);
  }
  return std::nullopt;
}

// Runs the work on a thread of its own while this one shows the modules as they go
// and turns a Ctrl-C into the runner's Cancel. True when the run was cancelled so.
bool WatchRun(const Arguments& a, CommandIo io, PlantAction action, const PlantFile& plant,
              const std::vector<size_t>& selected, PlantRunner& runner, PlantWork& work,
              const InterruptGuard& interrupt) {
  const auto& modules = plant.parse.list.modules;
  std::atomic<bool> over{false};
  std::thread running([&] {
    runner.Run(work);
    over = true;
  });
  const bool table = StandardErrorIsTerminal() && !a.Quiet();
  std::vector<bool> told(selected.size(), false);
  size_t drawn = 0;  // lines of the table on the screen
  bool cancelTold = false;
  for (bool last = false; !last;) {
    last = over.load();
    if (interrupt.Interrupted() && !cancelTold) {
      runner.Cancel();
      cancelTold = true;
    }
    const std::vector<ModuleRun> runs = runner.Snapshot();
    if (table) {
      if (drawn) io.err << "\x1b[" << drawn << "F";
      io.err << TableText(action, plant, runner, runs) << std::flush;
      drawn = runs.size();
    } else if (!a.Quiet()) {
      for (size_t i = 0; i < runs.size(); ++i) {
        if (told[i] || !Finished(runs[i].state)) continue;
        told[i] = true;
        io.err << EndLine(action, modules[selected[i]], runs[i]) << "\n" << std::flush;
      }
    }
    if (!last) std::this_thread::sleep_for(std::chrono::milliseconds(table ? 200 : 50));
  }
  running.join();
  return cancelTold;
}

// The manifest, the report files and the summary; the exit status says the worst of them.
int FinishReport(const Arguments& a, CommandIo io, const PlantFile& plant, const PlantRunner& runner,
                 const ChosenWork& chosen, PlantReport& report) {
  report.runs = runner.Snapshot();
  report.wallMs = runner.ElapsedMs();
  report.cancelled = runner.Cancelled();
  int status = PlantExitStatus(report);
  if (chosen.backup) {
    std::string reason;
    if (!WriteBackupManifest(*chosen.backup, plant, runner, reason)) {
      io.err << "orna plant: the manifest of " << chosen.folder << " was not written: " << reason << "\n";
      if (status == kExitDone) status = 2;
    }
  }
  if (auto path = a.Get("junit"); path && !WriteReport(*path, JunitReport(report), io.err) && status == 0) status = 2;
  if (auto path = a.Get("html"); path && !WriteReport(*path, HtmlReport(report), io.err) && status == 0) status = 2;
  if (a.Flag("json"))
    io.out << JsonReport(report);
  else if (!a.Quiet())
    PrintSummary(io.out, report);
  if (!io.out.flush() && status == 0) status = kExitFailed;
  return status;
}

int Run(const Arguments& a, CommandIo io) {
  RunChoices choices;
  if (auto stop = ParseChoices(a, io, choices)) return *stop;
  const PlantFile plant = LoadPlantFile(a.Positionals()[1]);
  if (!ReportListErrors(plant, io)) return kExitUsage;
  std::vector<size_t> selected;
  if (auto stop = SelectModules(a, io, plant, selected)) return *stop;
  if (auto stop = CheckReportTargets(a, io)) return *stop;
  if (choices.action == PlantAction::WRITE)
    if (auto stop = ConfirmWrite(a, io, plant, selected)) return *stop;

  TerminalPorts t(a, io);
  PlantRunOptions options;
  options.jobs = choices.jobs;
  options.line = t.line;
  options.portBindings = t.bindings.get();
  options.threads = RunOnChannelThreads;
  PlantRunner runner(plant, selected, options);
  ChosenWork chosen;
  if (auto stop = MakeWork(a, io, plant, choices, chosen)) return *stop;

  PlantReport report;
  report.plant = &plant;
  report.action = choices.action;
  report.selected = selected;
  report.startedUtc = UtcNowText();
  report.backupFolder = chosen.folder;

  // The guard stays until the reports are written: a Ctrl-C then is not the end.
  InterruptGuard interrupt;
  const bool cancelled = WatchRun(a, io, choices.action, plant, selected, runner, *chosen.work, interrupt);
  if (cancelled) io.err << "Cancelled.\n" << std::flush;
  if (!chosen.folder.empty() && !a.Quiet())
    io.err << "orna plant: the backup is in " << chosen.folder << "\n" << std::flush;
  return FinishReport(a, io, plant, runner, chosen, report);
}

}  // namespace

int RunPlant(const Arguments& a, CommandIo io) { return online_cli::WithCoreApplication(Run, a, io); }

}  // namespace orna::cli
