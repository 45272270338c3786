// Running one piece of work on every module of a plant: the modules of one port on
// one worker, one after another on one connection per CPU; the ports side by side,
// at most `jobs` at once. A fault, a hang-up or a silent line of one port never
// stops or slows another. The state of every module can be read while the run goes
// on (the terminal's table, the editor's window), and a Cancel from any thread ends
// every running module and disconnects them all.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "compare/project_compare.h"
#include "link/link_config.h"
#include "link/port_names.h"
#include "online/context.h"
#include "online/scan.h"
#include "plant/plant_file.h"

namespace orna {

enum class ModuleState {
  WAITING,      // not started yet
  CONNECTING,   // its port is being opened and the PLC connected
  RUNNING,      // its exchange runs
  SAME,         // verify: the module holds its project
  DIFFERS,      // verify: it does not (the differences say how)
  DONE,         // backup: read whole; write: written; scan: the port scanned
  NOT_STARTED,  // the run left it out (an earlier write failed, or nothing to do)
  INCOMPLETE,   // write: failed part way, the module may hold part of the project
  UNREACHABLE,  // its line could not be opened or the PLC did not connect
  FAILED,       // a fault during the exchange
  CANCELLED,    // a Cancel ended it, or came before it started
};

// "same", "differs", "unreachable", ...: the word the reports and the table use.
const char* StateWord(ModuleState state);
bool Finished(ModuleState state);

struct ModuleRun {
  ModuleState state = ModuleState::WAITING;
  std::string reason;  // why it is unreachable, failed, incomplete or not started
  std::vector<Difference> differences;
  std::string progress;  // what it does now and how far, "Receiving 42%"
  int64_t startMs = -1, endMs = -1;  // since the run's start; -1 before it
  uint64_t bytes = 0;                // bytes of the blocks exchanged
  // What the work leaves for the report (backup: the file and its check sum; scan:
  // the slots of the module's port).
  std::string file;
  std::string sha256;
  std::string change;  // backup: "new", "changed", "unchanged" since the previous backup
  bool differsFromProject = false;
  std::vector<SlotScan> rack;
};

// A box's text as one line of the table and the reports, joined as the command
// line joins it, so that both say a failure in the same words.
std::string ReportLine(std::string_view text);

// A module the run left out, with why.
inline ModuleRun LeftOutRun(std::string reason) {
  ModuleRun run;
  run.state = ModuleState::NOT_STARTED;
  run.reason = std::move(reason);
  return run;
}

// What is done to each module on its connected link. Called on the worker's thread;
// a work may be called by several workers at once, each with its own module.
class PlantWork {
 public:
  virtual ~PlantWork() = default;
  // Before the line is used (the project read, say). False leaves the module with
  // the state and reason set in `run`, and its line unused.
  virtual bool Prepare(const PlantModule&, ModuleRun&) { return true; }
  // On the connected link; sets run.state (and what goes with it). The texts of the
  // boxes that the operation showed are in `messages`.
  virtual void Work(const PlantModule& module, OnlineContext& ctx, const CollectingMessages& messages,
                    ModuleRun& run) = 0;
  // Whether the run starts no further module after this outcome (write's first failure).
  virtual bool StopsTheRun(const ModuleRun&) const { return false; }
  // The state and reason of a module left out after the run stopped.
  virtual ModuleRun LeftOut() const { return LeftOutRun("not started: an earlier module failed"); }
};

// Runs each body on a thread of its own and returns once all have ended.
using ThreadStarter = std::function<void(const std::vector<std::function<void()>>& bodies)>;

struct PlantRunOptions {
  int jobs = 16;  // workers at most
  LinkConfig line;
  Profile* portBindings = nullptr;  // where COM names are bound (read once, as the run is made)
  // The programs hand in threads their channels may live on (RunOnChannelThreads);
  // empty: std::thread.
  ThreadStarter threads;
};

// The ports of a run, in the order of their first module: the modules of each, by CPU
// (in order of first appearance), then as the list has them.
struct PortGroup {
  PortChoice port;  // a COM name bound to its device as the run was made
  std::vector<std::vector<size_t>> sessions;  // indices into the modules, one list per CPU
};
std::vector<PortGroup> GroupByPort(const PlantFile& plant, const std::vector<size_t>& selected,
                                   Profile* bindings = nullptr);

class PlantRunner {
 public:
  // The COM names are bound here, on the caller's thread: the workers read no settings.
  PlantRunner(const PlantFile& plant, std::vector<size_t> selected, PlantRunOptions options);
  ~PlantRunner();
  PlantRunner(const PlantRunner&) = delete;
  PlantRunner& operator=(const PlantRunner&) = delete;

  // Runs the work on every selected module; returns once all have ended.
  void Run(PlantWork& work);
  // From any thread (or a timer of the window): every running module is cancelled
  // (the cancel request where a block is under way), none is started any more, and
  // each connected PLC is disconnected.
  void Cancel();
  bool Cancelled() const { return cancelled_.load(); }

  // The modules of the run in the list's order, and their state now.
  const std::vector<size_t>& Selected() const { return selected_; }
  std::vector<ModuleRun> Snapshot() const;
  int64_t ElapsedMs() const;

 private:
  class Worker;
  struct Session;
  void RunPort(const PortGroup& group, PlantWork& work);
  void RunModule(Session& session, size_t index, PlantWork& work);
  // False when the module's outcome is settled before its work (a Cancel, a stop,
  // a refusal of its own, a PLC that cannot be reached): `run` then says it.
  bool ReadyToWork(Session& session, const PlantModule& module, size_t index, PlantWork& work, ModuleRun& run);
  bool OpenSession(Session& session, size_t index, ModuleRun& run);
  void SayGoodbyeAfterCancel(Session& session);
  void Publish(size_t index, const ModuleRun& run);
  void SetProgress(size_t index, ModuleState state, std::string progress);
  void Register(Link* link, bool on);

  const PlantFile& plant_;
  std::vector<size_t> selected_;
  PlantRunOptions options_;
  std::vector<PortGroup> groups_;
  mutable std::mutex mutex_;
  std::vector<ModuleRun> runs_;  // by index into selected_
  std::vector<size_t> position_;  // module index -> index into selected_
  std::vector<Link*> links_;     // the links open now, for Cancel
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> stopped_{false};
  int64_t startedAt_ = 0;
};

}  // namespace orna
