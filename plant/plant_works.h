// What `orna plant` and the plant window do to each module: verify, back up,
// write, scan. Each is the online operation of one module (VerifyModule,
// ReadFromModule, WriteToModule, ScanSlots) on the runner's connected link.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/project.h"
#include "online/write.h"
#include "plant/plant_run.h"

namespace orna {

// The projects of the modules, each read on its worker just before its turn and
// dropped after it, so that a run holds one project per worker at most.
class ProjectSlots {
 public:
  ProjectSlots(const PlantFile& plant);
  // Reads the module's project; false with run's state and reason set when it cannot.
  bool Load(const PlantModule& module, ModuleRun& run);
  ProjectModel& Of(const PlantModule& module);
  void Drop(const PlantModule& module);

 private:
  const PlantFile& plant_;
  std::mutex mutex_;
  std::map<int, std::unique_ptr<ProjectModel>> projects_;  // by the module's row
};

class VerifyWork final : public PlantWork {
 public:
  explicit VerifyWork(const PlantFile& plant) : projects_(plant) {}
  bool Prepare(const PlantModule& module, ModuleRun& run) override { return projects_.Load(module, run); }
  void Work(const PlantModule& module, OnlineContext& ctx, const CollectingMessages& messages,
            ModuleRun& run) override;

 private:
  ProjectSlots projects_;
};

// Backs the modules up into a folder of its own (MakeBackupFolder).
class BackupWork final : public PlantWork {
 public:
  // `folder` the new backup's, `previous` the one before it in the same place (empty: none).
  BackupWork(const PlantFile& plant, std::string folder, std::string previous)
      : plant_(plant), projects_(plant), folder_(std::move(folder)), previous_(std::move(previous)) {}
  bool Prepare(const PlantModule& module, ModuleRun& run) override;
  void Work(const PlantModule& module, OnlineContext& ctx, const CollectingMessages& messages,
            ModuleRun& run) override;
  const std::string& Folder() const { return folder_; }
  // The module kinds read, by row, for the manifest.
  std::string KindOf(const PlantModule& module);

 private:
  const PlantFile& plant_;
  ProjectSlots projects_;
  std::string folder_, previous_;
  std::mutex mutex_;
  std::map<int, std::string> kinds_;
};

struct WriteOptions {
  int32_t what = OPTION_ALL;
  bool changedOnly = false;  // verify first, write only where the module differs
  bool keepGoing = false;    // go on after a failed write
};

class WriteWork final : public PlantWork {
 public:
  WriteWork(const PlantFile& plant, WriteOptions options) : projects_(plant), options_(options) {}
  // The project read, then the checks every write runs first: a project they refuse
  // is not written, and its line is not used for it.
  bool Prepare(const PlantModule& module, ModuleRun& run) override;
  void Work(const PlantModule& module, OnlineContext& ctx, const CollectingMessages& messages,
            ModuleRun& run) override;
  bool StopsTheRun(const ModuleRun& run) const override;
  ModuleRun LeftOut() const override;

 private:
  ProjectSlots projects_;
  WriteOptions options_;
};

// The rack of every port: the first module of a connection scans every slot, the
// others of that connection find themselves in its result.
class ScanWork final : public PlantWork {
 public:
  explicit ScanWork(const PlantFile& plant) : plant_(plant) {}
  void Work(const PlantModule& module, OnlineContext& ctx, const CollectingMessages& messages,
            ModuleRun& run) override;

 private:
  const PlantFile& plant_;
  std::mutex mutex_;
  std::map<std::pair<std::string, int16_t>, std::vector<SlotScan>> racks_;  // by port key and CPU
};

// The faults `plant check` finds in the projects, added to the list's own, each of its
// row and the column project: a project that cannot be opened whole, and one that
// the checks before a write refuse (a write of the list would always fail there).
void CheckListProjects(PlantFile& plant);

// Makes DIR/<UTC date and time> (a suffix -2, -3, ... when two backups share a
// second): never an earlier backup's folder. The new folder, or empty with `reason`;
// `previous` the latest earlier backup in DIR (empty when none).
std::string MakeBackupFolder(const std::string& dir, std::string& previous, std::string& reason);

// The backup's manifest.json: every module with its port, slot, kind, file, SHA-256
// and outcome. False with the reason when it could not be written.
bool WriteBackupManifest(BackupWork& work, const PlantFile& plant, const PlantRunner& runner, std::string& reason);

}  // namespace orna
