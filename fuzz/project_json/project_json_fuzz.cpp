// `orna import` reads JSON written by hand: any text must be refused with a
// message or give a project that builds into a file, and exporting that project
// and importing it again must give the identical file. The same bytes taken as a
// frame file: what opens and is exported imports again, as the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "cli/project_json.h"
#include "model/image.h"
#include "model/project_file.h"
#include "platform/message_port.h"

namespace {

class NoBoxes : public orna::MessagePort {
 public:
  int Show(const orna::MessageBoxRequest&) override { return orna::BUTTON_OK; }
};

std::vector<uint8_t> FileOf(const orna::ProjectModel& model) {
  NoBoxes boxes;
  const auto image = orna::BuildImages(model, orna::ImageTarget::FILE, boxes, nullptr);
  if (!image) std::abort();  // the import checked every limit
  return image->FileBytes();
}

void ExportTheOpenedFile(std::span<const uint8_t> bytes) {
  NoBoxes boxes;
  orna::ProjectModel opened;
  if (orna::LoadProjectImage(opened, boxes, nullptr, bytes, "in.ent", "in.ent") != 0 || opened.modified) return;
  // Records may be shared in a crafted file, so the project may now be too large to build.
  const auto image = orna::BuildImages(opened, orna::ImageTarget::FILE, boxes, nullptr);
  if (!image) return;
  std::vector<uint8_t> file = image->FileBytes();
  orna::ProjectModel back;
  std::string error;
  // Every byte of a file that opens travels through the JSON.
  if (!orna::cli::ImportProjectJson(orna::cli::ExportProjectJson(opened, true), back, error)) std::abort();
  if (FileOf(back) != file) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ExportTheOpenedFile(std::span(data, size));
  std::string_view json(reinterpret_cast<const char*>(data), size);
  orna::ProjectModel model;
  std::string error;
  if (!orna::cli::ImportProjectJson(json, model, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::vector<uint8_t> first = FileOf(model);
  orna::ProjectModel again;
  if (!orna::cli::ImportProjectJson(orna::cli::ExportProjectJson(model, true), again, error)) std::abort();
  if (FileOf(again) != first) std::abort();
  return 0;
}
