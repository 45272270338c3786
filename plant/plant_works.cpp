#include "plant/plant_works.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "common/c_format.h"
#include "common/sha256.h"
#include "common/utf8_path.h"
#include "files/file_io.h"
#include "model/project_file.h"
#include "online/read.h"
#include "online/verify.h"
#include "online/write_checks.h"
#include "plant/plant_report.h"
#include "plant/report_text.h"
#include "res/strings.h"

namespace orna {
namespace {

namespace fs = std::filesystem;

// The reason of a failed operation: the last box it showed (its failure comes last,
// after any notice of what went through).
std::string Reason(const CollectingMessages& messages, const char* otherwise) {
  return messages.Texts().empty() ? otherwise : ReportLine(messages.Texts().back());
}

class NoFileDialogs final : public FileDialogs {
 public:
  bool ChooseSaveFile(Owner, std::string&, std::string&) override { return false; }
  bool ChooseOpenFile(Owner, std::string&, std::string&) override { return false; }
};

const char* KindText(ModuleKind kind) { return kind == VORNA ? "VORNA" : "ORNA"; }

// A backup folder's name: the UTC date and time, with no character a file system refuses.
std::string StampNow() { return UtcNowText("%Y-%m-%dT%H%M%SZ"); }

bool IsStampName(const std::string& name) {
  // 2027-01-04T180500Z, maybe with -N after it.
  if (name.size() < 18 || name[4] != '-' || name[7] != '-' || name[10] != 'T' || name[17] != 'Z') return false;
  return std::all_of(name.begin(), name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ProjectSlots::ProjectSlots(const PlantFile& plant) : plant_(plant) {}

bool ProjectSlots::Load(const PlantModule& module, ModuleRun& run) {
  auto project = std::make_unique<ProjectModel>();
  CollectingMessages said;
  const std::string path = ProjectPath(plant_, module);
  // A damaged parameter block opens with the defaults, which are not the file's.
  if (OpenProjectInput(*project, said, nullptr, path) != 0 || project->modified) {
    run.state = ModuleState::FAILED;
    run.reason = "the project " + path + " cannot be used: " + Reason(said, "it is damaged");
    return false;
  }
  std::lock_guard lock(mutex_);
  projects_[module.row] = std::move(project);
  return true;
}

ProjectModel& ProjectSlots::Of(const PlantModule& module) {
  std::lock_guard lock(mutex_);
  return *projects_.at(module.row);
}

void ProjectSlots::Drop(const PlantModule& module) {
  std::lock_guard lock(mutex_);
  projects_.erase(module.row);
}

void VerifyWork::Work(const PlantModule& module, OnlineContext& ctx, const CollectingMessages& messages,
                      ModuleRun& run) {
  std::optional<std::vector<Difference>> differences =
      VerifyModule(projects_.Of(module), TransferChoice{module.slot, 232, OPTION_ALL}, ctx);
  projects_.Drop(module);
  if (!differences) {
    run.state = ModuleState::FAILED;
    run.reason = Reason(messages, "the module's blocks could not be read");
    return;
  }
  run.state = differences->empty() ? ModuleState::SAME : ModuleState::DIFFERS;
  run.differences = std::move(*differences);
}

bool BackupWork::Prepare(const PlantModule& module, ModuleRun& run) {
  // A project that cannot be read leaves only the comparison with it undone.
  ModuleRun ignored;
  if (!projects_.Load(module, ignored)) run.reason = ignored.reason;
  return true;
}

void BackupWork::Work(const PlantModule& module, OnlineContext& ctx, const CollectingMessages& messages,
                      ModuleRun& run) {
  ProjectModel read;
  ReadOptions options;
  options.kindFromBlock = true;
  ReadOutcome outcome;
  const OperationResult r = ReadFromModule(read, TransferChoice{module.slot, 232, OPTION_ALL}, ctx, options, &outcome);
  run.bytes = outcome.bytes;
  if (r != OperationResult::DONE) {
    projects_.Drop(module);
    run.state = ModuleState::FAILED;
    run.reason = Reason(messages, "the module's blocks could not be read");
    return;
  }
  {
    std::lock_guard lock(mutex_);
    kinds_[module.row] = KindText(read.moduleKind);
  }
  // Only a read that went through is written: a failed module leaves no file.
  const std::string name = module.name + ".ent";
  read.filePath = Utf8FromPath(PathFromUtf8(folder_) / PathFromUtf8(name));
  CollectingMessages saving;
  NoFileDialogs dialogs;
  std::vector<uint8_t> bytes;
  std::string why;
  if (SaveProject(read, FileUi{saving, dialogs, nullptr}, false) != 0 ||
      !ReadFileBytes(read.filePath, 1 << 20, bytes, why)) {
    projects_.Drop(module);
    run.state = ModuleState::FAILED;
    run.reason = "read, but not saved: " + (why.empty() ? Reason(saving, "the file could not be written") : why);
    return;
  }
  run.state = ModuleState::DONE;
  run.file = name;
  run.sha256 = Sha256Hex(bytes);
  run.change = "new";
  if (!previous_.empty()) {
    std::vector<uint8_t> before;
    if (ReadFileBytes(Utf8FromPath(PathFromUtf8(previous_) / PathFromUtf8(name)), 1 << 20, before, why))
      run.change = before == bytes ? "unchanged" : "changed";
  }
  if (run.reason.empty()) {
    CollectingMessages comparing;
    std::optional<ProjectModel> written = ProjectAsWritten(projects_.Of(module), comparing, nullptr);
    if (written) {
      run.differences = CompareProjects(*written, read, CompareScope::ALL);
      run.differsFromProject = !run.differences.empty();
    }
  }
  projects_.Drop(module);
}

std::string BackupWork::KindOf(const PlantModule& module) {
  std::lock_guard lock(mutex_);
  auto it = kinds_.find(module.row);
  return it == kinds_.end() ? std::string() : it->second;
}

bool WriteWork::Prepare(const PlantModule& module, ModuleRun& run) {
  if (!projects_.Load(module, run)) return false;
  CollectingMessages said;
  if (CheckBeforeWrite(projects_.Of(module), said, nullptr)) return true;
  projects_.Drop(module);
  run.state = ModuleState::FAILED;
  run.reason = "not written: " + Reason(said, "the project cannot be written");
  return false;
}

void WriteWork::Work(const PlantModule& module, OnlineContext& ctx, const CollectingMessages& messages,
                     ModuleRun& run) {
  ProjectModel& project = projects_.Of(module);
  const TransferChoice choice{module.slot, 232, options_.what};
  if (options_.changedOnly) {
    std::optional<std::vector<Difference>> differences = VerifyModule(project, choice, ctx);
    if (!differences) {
      projects_.Drop(module);
      run.state = ModuleState::FAILED;
      run.reason = "not written: its verify failed: " + Reason(messages, "the module's blocks could not be read");
      return;
    }
    if (differences->empty()) {
      projects_.Drop(module);
      run.state = ModuleState::NOT_STARTED;
      run.reason = "not written: the module holds its project";
      return;
    }
    run.differences = std::move(*differences);
  }
  const size_t before = messages.Texts().size();
  const OperationResult r = WriteToModule(project, choice, ctx);
  projects_.Drop(module);
  if (r == OperationResult::DONE) {
    run.state = ModuleState::DONE;
    return;
  }
  // The write tells which block may now be incomplete; without that the module is as it was.
  const std::vector<std::string>& texts = messages.Texts();
  const std::string params = FormatC(LoadString(str::kParamsMayBeIncomplete), {int(module.slot)});
  const std::string frames1 = FormatC(LoadString(str::kFramesMayBeIncomplete), {1, int(module.slot)});
  const std::string frames2 = FormatC(LoadString(str::kFramesMayBeIncomplete), {2, int(module.slot)});
  const bool incomplete = std::any_of(texts.begin() + std::ptrdiff_t(before), texts.end(), [&](const std::string& t) {
    return t == params || t == frames1 || t == frames2;
  });
  run.state = incomplete ? ModuleState::INCOMPLETE : ModuleState::FAILED;
  std::string reason;
  for (size_t i = before; i < texts.size(); ++i)
    if (texts[i] != params && texts[i] != frames1 && texts[i] != frames2) reason = ReportLine(texts[i]);
  if (reason.empty() && ctx.CancelRequested()) reason = "cancelled";
  run.reason = incomplete ? "may be incomplete: " + (reason.empty() ? std::string("the write did not end") : reason)
                          : "not written: " + (reason.empty() ? std::string("the write did not start") : reason);
}

bool WriteWork::StopsTheRun(const ModuleRun& run) const {
  if (options_.keepGoing) return false;
  return run.state == ModuleState::FAILED || run.state == ModuleState::INCOMPLETE ||
         run.state == ModuleState::UNREACHABLE;
}

ModuleRun WriteWork::LeftOut() const {
  return LeftOutRun("not written: the run stopped after a module failed (--keep-going goes on)");
}

void ScanWork::Work(const PlantModule& module, OnlineContext& ctx, const CollectingMessages&, ModuleRun& run) {
  const auto key = std::make_pair(PortKey(PortPath(plant_, module)), module.cpu);
  std::vector<SlotScan> rack;
  {
    std::lock_guard lock(mutex_);
    auto it = racks_.find(key);
    if (it != racks_.end()) rack = it->second;
  }
  if (rack.empty()) {
    ScanResult result = ScanSlots(ctx, SlotRange{});
    if (result.cancelled) {
      run.state = ModuleState::CANCELLED;
      run.reason = "cancelled";
      return;
    }
    rack = result.scanned;
    run.rack = rack;  // the port's scan goes with the first module of its connection
    std::lock_guard lock(mutex_);
    racks_[key] = rack;
  }
  auto own = std::find_if(rack.begin(), rack.end(), [&](const SlotScan& s) { return s.slot == module.slot; });
  run.state = ModuleState::DONE;
  if (own == rack.end() || !own->module) {
    run.reason = "no module in slot " + std::to_string(module.slot) +
                 (own == rack.end() || own->reason.empty() ? std::string() : ": " + own->reason);
    return;
  }
  run.reason = std::string(KindText(own->module->kind)) + " " + DottedAddress(own->module->ipAddress);
}

void CheckListProjects(PlantFile& plant) {
  std::vector<PlantListError>& errors = plant.parse.errors;
  auto faulted = [&](int row) {
    return std::any_of(errors.begin(), errors.end(), [&](const PlantListError& e) { return e.row == row; });
  };
  ProjectSlots projects(plant);
  for (const PlantModule& m : plant.parse.list.modules) {
    if (faulted(m.row)) continue;  // its project is missing already, say
    ModuleRun run;
    std::string fault;
    if (!projects.Load(m, run)) {
      fault = run.reason;
    } else {
      CollectingMessages said;
      if (!CheckBeforeWrite(projects.Of(m), said, nullptr))
        fault = ProjectPath(plant, m) + " cannot be written: " + Reason(said, "a write refuses it");
      projects.Drop(m);
    }
    if (fault.empty()) continue;
    if (errors.size() < kMaxPlantListErrors)
      errors.push_back({m.row, "project", fault});
    else
      ++plant.parse.moreErrors;
  }
}

std::string MakeBackupFolder(const std::string& dir, std::string& previous, std::string& reason) {
  std::error_code ec;
  const fs::path base = PathFromUtf8(dir);
  fs::create_directories(base, ec);
  if (!fs::is_directory(base, ec)) {
    reason = dir + ": not a folder that can be made";
    return {};
  }
  previous.clear();
  for (const fs::directory_entry& e : fs::directory_iterator(base, ec)) {
    const std::string name = Utf8FromPath(e.path().filename());
    if (IsStampName(name) && e.is_directory(ec) && name > Utf8FromPath(PathFromUtf8(previous).filename()))
      previous = Utf8FromPath(e.path());
  }
  const std::string stamp = StampNow();
  for (int n = 1; n < 100; ++n) {
    fs::path folder = base / PathFromUtf8(n == 1 ? stamp : stamp + "-" + std::to_string(n));
    // create_directory says whether it made the folder: an existing one is never taken.
    if (fs::create_directory(folder, ec)) return Utf8FromPath(folder);
    if (ec) {
      reason = Utf8FromPath(folder) + ": " + ec.message();
      return {};
    }
  }
  reason = dir + ": too many backups in one second";
  return {};
}

bool WriteBackupManifest(BackupWork& work, const PlantFile& plant, const PlantRunner& runner, std::string& reason) {
  const std::vector<ModuleRun> runs = runner.Snapshot();
  std::string json = "{\n  \"formatVersion\": 1,\n  \"list\": " + JsonQuote(plant.path) + ",\n  \"modules\": [";
  for (size_t i = 0; i < runs.size(); ++i) {
    const PlantModule& m = plant.parse.list.modules[runner.Selected()[i]];
    const ModuleRun& r = runs[i];
    json += i ? ",\n" : "\n";
    json += "    {\"name\": " + JsonQuote(m.name) + ", \"port\": " + JsonQuote(m.port) +
            ", \"cpu\": " + JsonQuote(CpuName(m.cpu)) + ", \"slot\": " + std::to_string(m.slot);
    const std::string kind = work.KindOf(m);
    json += ", \"kind\": " + (kind.empty() ? std::string("null") : JsonQuote(kind));
    json += ", \"file\": " + (r.file.empty() ? std::string("null") : JsonQuote(r.file));
    json += ", \"sha256\": " + (r.sha256.empty() ? std::string("null") : JsonQuote(r.sha256));
    json += ", \"outcome\": " + JsonQuote(StateWord(r.state));
    json += ", \"reason\": " + JsonQuote(r.reason);
    json += ", \"change\": " + (r.change.empty() ? std::string("null") : JsonQuote(r.change));
    json += ", \"differsFromProject\": " + std::string(r.differsFromProject ? "true" : "false") + "}";
  }
  json += "\n  ]\n}\n";
  const std::string path = Utf8FromPath(PathFromUtf8(work.Folder()) / "manifest.json");
  return WriteOutputFile(path, {std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size())}, reason);
}

}  // namespace orna
