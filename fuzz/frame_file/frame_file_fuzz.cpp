// Frame files and module blocks from arbitrary bytes: nothing may crash or read
// outside its buffer, and whatever opens must build again into a file that opens
// and builds into the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/bytes.h"
#include "model/image.h"
#include "model/project_file.h"

namespace {

class QuietMessages : public orna::MessagePort {
 public:
  int Show(const orna::MessageBoxRequest&) override { return orna::BUTTON_OK; }
};

uint16_t Load16(const uint8_t* p, bool big) { return big ? orna::LoadBe16(p) : orna::LoadLe16(p); }

// Puts the right checksum into the block at `start`, as far as the bytes reach.
void FixChecksum(std::vector<uint8_t>& file, size_t start, bool big) {
  if (file.size() < start + orna::kBlockHeaderSize) return;
  size_t end = std::min(file.size(), start + Load16(&file[start + 34], big));
  uint8_t sum = 0;
  for (size_t i = start + 34; i < end; ++i) sum = uint8_t(sum + file[i]);
  big ? orna::StoreBe16(&file[start + 32], sum) : orna::StoreLe16(&file[start + 32], sum);
}

void OpenAndRebuild(std::span<const uint8_t> bytes, QuietMessages& messages) {
  orna::ProjectModel opened;
  if (orna::LoadProjectImage(opened, messages, nullptr, bytes, "in.ent", "in.ent") == 0) {
    // Records may be shared in a crafted file, so the project may now be too large to build.
    if (const auto image = orna::BuildImages(opened, orna::ImageTarget::FILE, messages, nullptr)) {
      std::vector<uint8_t> file = image->FileBytes();
      orna::ProjectModel again;
      if (orna::LoadProjectImage(again, messages, nullptr, file, "out.ent", "out.ent") != 0) __builtin_trap();
      const auto rebuilt = orna::BuildImages(again, orna::ImageTarget::FILE, messages, nullptr);
      if (!rebuilt || rebuilt->FileBytes() != file) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietMessages messages;
  std::span<const uint8_t> bytes(data, size);
  OpenAndRebuild(bytes, messages);

  // A sum is easily broken: the same bytes with right checksums reach the checks behind it.
  for (bool big : {false, true}) {
    std::vector<uint8_t> fixed(bytes.begin(), bytes.end());
    FixChecksum(fixed, 0, big);
    if (fixed.size() >= orna::kParaBlockSize) FixChecksum(fixed, orna::kParaBlockSize, big);
    OpenAndRebuild(fixed, messages);
  }

  // As blocks read from a module: either block name passes there, whatever the kind.
  for (orna::ModuleKind kind : {orna::ORNA, orna::VORNA}) {
    orna::ProjectModel module;
    module.moduleKind = kind;
    (void)orna::ParseParaBlock(module, messages, nullptr, bytes);
    (void)orna::ParseFrameBlock(module, messages, nullptr, bytes);
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    orna::ConvertFrameBlockOrder(copy, orna::ByteOrder::TO_HOST);
  }
  return 0;
}
