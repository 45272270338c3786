// The editor's undo history on the largest project the model holds: what each
// command costs (a comparison with the current step), what a change costs (a copy),
// and undo, against building the file image of the same project, which every save does.
#include <benchmark/benchmark.h>

#include "app/project_history.h"
#include "common/text_field.h"
#include "model/image.h"

namespace {

using namespace orna;

class QuietMessages : public MessagePort {
 public:
  int Show(const MessageBoxRequest&) override { return BUTTON_OK; }
};

// 20 groups of 16 frames with one full CONST segment each, 32 addresses, 8 messages
// of 10 items: every record a snapshot copies is present.
ProjectModel FullProject() {
  ProjectModel m;
  m.moduleKind = VORNA;
  for (int g = 0; g < kMaxGroups; ++g) {
    FrameGroup group;
    SetText(group.name, "GROUP_" + std::to_string(g));
    group.asciiConversion = 1;
    for (int k = 0; k < kMaxFrames; ++k) {
      FrameDef& f = group.frames[k].emplace();
      SetText(f.name, "FRAME_" + std::to_string(k));
      f.direction = k < kMaxReceiveFrames ? RECEIVE : SEND;
      f.segments[0].kind = CONST;
      f.segments[0].dataFormat = HEX;
      f.segments[0].length = kConstDataMax;
    }
    m.groups.push_back(group);
  }
  for (int k = 0; k < 32; ++k) {
    m.addressBook[k].kind = ADDRESS_USER;
    SetText(m.addressBook[k].name, "\"user" + std::to_string(k) + "\"");
  }
  for (int k = 0; k < 8; ++k) m.mailMessages[k].emplace().items.resize(10);
  return m;
}

size_t SnapshotBytes(const ProjectModel& m) {
  size_t bytes = sizeof(ProjectContent) + m.groups.size() * sizeof(FrameGroup);
  for (const auto& message : m.mailMessages)
    if (message) bytes += message->items.size() * sizeof(MailItem);
  return bytes;
}

void BM_BuildImagesBaseline(benchmark::State& state) {
  ProjectModel m = FullProject();
  m.moduleKind = ORNA;  // the frame block alone; ORNA keeps it within its size limit
  m.groups.resize(10);
  QuietMessages messages;
  for (auto _ : state) {
    const std::optional<ModuleImage> image = BuildImages(m, ImageTarget::FILE, messages, nullptr);
    if (!image) state.SkipWithError("the project does not build");
    benchmark::DoNotOptimize(image);
  }
}

// Every command: the project is compared with the current step and found unchanged.
void BM_RecordUnchanged(benchmark::State& state) {
  ProjectModel m = FullProject();
  EditorSelection shown;
  ProjectHistory history;
  history.Reset(m, shown);
  for (auto _ : state) benchmark::DoNotOptimize(history.Record(m, shown));
  state.counters["snapshot_bytes"] = double(SnapshotBytes(m));
}

// A change deep in the last frame: the comparison runs to the end, then a copy is kept.
void BM_RecordChange(benchmark::State& state) {
  ProjectModel m = FullProject();
  EditorSelection shown;
  ProjectHistory history;
  history.Reset(m, shown);
  uint8_t n = 0;
  for (auto _ : state) {
    m.groups.back().frames[kMaxFrames - 1]->segments[0].data[kConstDataMax - 1] = ++n;
    benchmark::DoNotOptimize(history.Record(m, shown));
  }
}

void BM_UndoRedo(benchmark::State& state) {
  ProjectModel m = FullProject();
  EditorSelection shown;
  ProjectHistory history;
  history.Reset(m, shown);
  m.basicParams.ttl = 1;
  history.Record(m, shown);
  for (auto _ : state) {
    history.Undo(m, shown);
    history.Redo(m, shown);
  }
}

}  // namespace

BENCHMARK(BM_BuildImagesBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
