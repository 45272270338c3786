#include "plant/plant_run.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "online/connect.h"
#include "link/port_names.h"
#include "online/progress.h"
#include "platform/message_port.h"

namespace orna {
namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string LastText(const CollectingMessages& messages, const char* otherwise) {
  return messages.Texts().empty() ? otherwise : ReportLine(messages.Texts().back());
}

}  // namespace

std::string ReportLine(std::string_view text) {
  std::string line = BoxTextOneLine(text);
  for (char& c : line)
    if (c == '\r' || c == '\t') c = ' ';
  return line;
}

const char* StateWord(ModuleState state) {
  switch (state) {
    case ModuleState::WAITING:
      return "waiting";
    case ModuleState::CONNECTING:
      return "connecting";
    case ModuleState::RUNNING:
      return "running";
    case ModuleState::SAME:
      return "same";
    case ModuleState::DIFFERS:
      return "differs";
    case ModuleState::DONE:
      return "done";
    case ModuleState::NOT_STARTED:
      return "not started";
    case ModuleState::INCOMPLETE:
      return "incomplete";
    case ModuleState::UNREACHABLE:
      return "unreachable";
    case ModuleState::FAILED:
      return "failed";
    case ModuleState::CANCELLED:
      return "cancelled";
  }
  return "?";
}

bool Finished(ModuleState state) {
  return state != ModuleState::WAITING && state != ModuleState::CONNECTING && state != ModuleState::RUNNING;
}

std::vector<PortGroup> GroupByPort(const PlantFile& plant, const std::vector<size_t>& selected, Profile* bindings) {
  std::vector<PortGroup> groups;
  std::map<std::string, size_t> byKey;
  const PortBindings bound = bindings ? ReadPortBindings(*bindings) : PortBindings{};
  const auto& modules = plant.parse.list.modules;
  for (size_t index : selected) {
    const PlantModule& m = modules[index];
    PortChoice port = ChoosePort(PortPath(plant, m), bound);
    // Two names of one device are one line.
    auto [it, fresh] = byKey.emplace(PortKey(port.device.empty() ? port.name : port.device), groups.size());
    if (fresh) groups.push_back({std::move(port), {}});
    PortGroup& g = groups[it->second];
    auto session = std::find_if(g.sessions.begin(), g.sessions.end(),
                                [&](const std::vector<size_t>& s) { return modules[s.front()].cpu == m.cpu; });
    if (session == g.sessions.end())
      g.sessions.push_back({index});
    else
      session->push_back(index);
  }
  return groups;
}

// The progress window of one module: what its operation waits for and the rate, kept
// for the table instead of shown.
class PlantRunner::Worker final : public ProgressWindow {
 public:
  Worker(PlantRunner& runner, size_t module) : runner_(runner), module_(module) {}
  void Open(Owner, std::string_view, std::string_view status) override {
    status_ = ReportLine(std::string(status));
    runner_.SetProgress(module_, ModuleState::RUNNING, status_);
  }
  void SetRate(std::string_view text) override {
    runner_.SetProgress(module_, ModuleState::RUNNING, status_ + " " + std::string(text) + "%");
  }
  void Close() override {}

 private:
  PlantRunner& runner_;
  size_t module_;
  std::string status_;
};

PlantRunner::PlantRunner(const PlantFile& plant, std::vector<size_t> selected, PlantRunOptions options)
    : plant_(plant), selected_(std::move(selected)), options_(std::move(options)) {
  runs_.resize(selected_.size());
  position_.assign(plant_.parse.list.modules.size(), size_t(-1));
  for (size_t i = 0; i < selected_.size(); ++i) position_[selected_[i]] = i;
  groups_ = GroupByPort(plant_, selected_, options_.portBindings);
  options_.portBindings = nullptr;
  startedAt_ = SteadyMs();
}

PlantRunner::~PlantRunner() = default;

int64_t PlantRunner::ElapsedMs() const { return SteadyMs() - startedAt_; }

std::vector<ModuleRun> PlantRunner::Snapshot() const {
  std::lock_guard lock(mutex_);
  return runs_;
}

void PlantRunner::Publish(size_t index, const ModuleRun& run) {
  std::lock_guard lock(mutex_);
  runs_[position_[index]] = run;
}

void PlantRunner::SetProgress(size_t index, ModuleState state, std::string progress) {
  std::lock_guard lock(mutex_);
  ModuleRun& run = runs_[position_[index]];
  run.state = state;
  run.progress = std::move(progress);
  if (run.startMs < 0) run.startMs = SteadyMs() - startedAt_;
}

void PlantRunner::Register(Link* link, bool on) {
  std::lock_guard lock(mutex_);
  if (!on) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
    return;
  }
  links_.push_back(link);
  if (cancelled_) link->RequestCancel();
}

void PlantRunner::Cancel() {
  if (cancelled_.exchange(true)) return;  // a second Cancel must not cut the disconnects short
  std::lock_guard lock(mutex_);
  for (Link* link : links_) link->RequestCancel();
}

void PlantRunner::Run(PlantWork& work) {
  startedAt_ = SteadyMs();
  const std::vector<PortGroup>& groups = groups_;
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t g = next++; g < groups.size(); g = next++) RunPort(groups[g], work);
  };
  const size_t count = std::min<size_t>(groups.size(), size_t(std::max(1, options_.jobs)));
  std::vector<std::function<void()>> bodies(count, worker);
  if (options_.threads) {
    options_.threads(bodies);
    return;
  }
  std::vector<std::thread> threads;
  for (const auto& body : bodies) threads.emplace_back(body);
  for (std::thread& t : threads) t.join();
}

// One CPU's connection while its modules run, one after another.
struct PlantRunner::Session {
  Session(const LinkConfig& line, const PortChoice& port, int16_t cpuMode) : chooser(cpuMode) {
    state.config = line;
    state.port = port;
    state.cpuMode = cpuMode;
  }
  LinkState state;
  FixedCpuChooser chooser;
  NoLinkMenu menu;
  bool connected = false;
  std::string unreachable;  // once the PLC of this session could not be reached: why
};

void PlantRunner::RunPort(const PortGroup& group, PlantWork& work) {
  const auto& modules = plant_.parse.list.modules;
  for (const std::vector<size_t>& indices : group.sessions) {
    Session session(options_.line, group.port, modules[indices.front()].cpu);
    Register(&session.state.link, true);
    for (size_t index : indices) RunModule(session, index, work);
    // No Cancel may reach the disconnect: the link leaves the list first.
    Register(&session.state.link, false);
    if (session.connected) {
      session.state.link.ClearCancel();
      CollectingMessages said;
      LinkContext line = LinkOf(session.state, said, nullptr, SteadyTicks());
      Disconnect(session.state, line, session.menu);
    }
  }
}

void PlantRunner::RunModule(Session& session, size_t index, PlantWork& work) {
  const PlantModule& module = plant_.parse.list.modules[index];
  ModuleRun run;
  run.startMs = ElapsedMs();
  if (ReadyToWork(session, module, index, work, run)) {
    SetProgress(index, ModuleState::RUNNING, "");
    CollectingMessages said;
    Worker progress(*this, index);
    OnlineContext ctx{said, nullptr, SteadyTicks(), progress, &session.state.link};
    work.Work(module, ctx, said, run);
    if (cancelled_ && run.state == ModuleState::FAILED) {
      run.state = ModuleState::CANCELLED;
      run.reason = "cancelled";
    }
    run.progress.clear();
    // A line that went away is opened and connected again for the next module.
    if (session.state.link.Lost()) {
      session.state.link.Close();
      session.connected = false;
    }
  }
  run.endMs = ElapsedMs();
  Publish(index, run);
  if (work.StopsTheRun(run)) stopped_ = true;
}

bool PlantRunner::ReadyToWork(Session& session, const PlantModule& module, size_t index, PlantWork& work,
                              ModuleRun& run) {
  if (cancelled_) {
    run.state = ModuleState::CANCELLED;
    run.reason = "cancelled before it started";
    return false;
  }
  if (stopped_) {
    ModuleRun left = work.LeftOut();
    left.startMs = run.startMs;
    run = left;
    return false;
  }
  if (!work.Prepare(module, run)) return false;
  if (!session.connected && !session.unreachable.empty()) {
    run.state = ModuleState::UNREACHABLE;
    run.reason = session.unreachable;
    return false;
  }
  return session.connected || OpenSession(session, index, run);
}

bool PlantRunner::OpenSession(Session& session, size_t index, ModuleRun& run) {
  SetProgress(index, ModuleState::CONNECTING, "connecting");
  CollectingMessages said;
  LinkContext line = LinkOf(session.state, said, nullptr, SteadyTicks());
  if (Connect(session.state, line, session.chooser, session.menu)) {
    session.connected = true;
    return true;
  }
  if (cancelled_) {
    run.state = ModuleState::CANCELLED;
    run.reason = "cancelled while connecting";
    SayGoodbyeAfterCancel(session);
  } else {
    run.state = ModuleState::UNREACHABLE;
    session.unreachable = run.reason = LastText(said, "the PLC did not connect");
  }
  return false;
}

// The PLC may have taken the connect before the Cancel: it is told goodbye, after
// its reply to the connect is out of the way.
void PlantRunner::SayGoodbyeAfterCancel(Session& session) {
  LinkState& state = session.state;
  Register(&state.link, false);
  state.link.ClearCancel();
  CollectingMessages quiet;
  LinkContext goodbye = LinkOf(state, quiet, nullptr, SteadyTicks());
  if (state.link.Open(state.port, state.config)) {
    state.link.MarkAbandoned();
    Disconnect(state, goodbye, session.menu);
  }
  Register(&state.link, true);
}

}  // namespace orna
