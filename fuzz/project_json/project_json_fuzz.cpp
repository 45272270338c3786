// `orna import` reads JSON written by hand: any text must be refused with a
// message or give a project that builds into a file, and exporting that project
// and importing it again must give the identical file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/project_json.h"
#include "model/image.h"
#include "ports/messages.h"

namespace {

class NoBoxes : public orna::MessagePort {
 public:
  int Show(const orna::MessageBoxRequest&) override { return orna::BUTTON_OK; }
};

std::vector<uint8_t> FileOf(orna::ProjectModel& model) {
  NoBoxes boxes;
  if (orna::BuildImages(model, boxes, nullptr) != 0) std::abort();  // the import checked every limit
  std::vector<uint8_t> file = model.paraImage;
  file.insert(file.end(), model.frameImage.begin(), model.frameImage.end());
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
