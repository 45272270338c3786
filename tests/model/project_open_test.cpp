// Opening a frame file named by its path, as the programs' arguments do. It only
// reads, so it runs wherever the model is built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/utf8_path.h"
#include "model/project_file.h"
#include "support/model_fixtures.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

namespace fs = std::filesystem;

TEST(OpenByPath, TheNameIsThePartAfterTheLastSeparator) {
  fs::path dir = fs::path(::testing::TempDir()) / "orna_open_by_path";
  fs::create_directories(dir);
  std::vector<uint8_t> bytes = testing::FileBytes(testing::FullProject(VORNA));
  // A plain name, and one outside ASCII (paths are UTF-8 text, as the views give them).
  for (const std::string name : {"plant.ent", "gr\u00f6\u00dfe.ent"}) {
    fs::path file = dir / PathFromUtf8(name);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The system's own separators, then forward slashes (the same path on Linux; on
    // Windows backslashes first, then the slashes that Windows takes as well).
    std::string native = Utf8FromPath(file), forward = native;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    for (const std::string& path : {native, forward}) {
      ProjectModel model;
      testing::ScriptedMessages messages;
      ASSERT_EQ(OpenProjectFile(model, messages, nullptr, path), 0) << path;
      EXPECT_EQ(model.fileName, name) << path;
      EXPECT_EQ(model.filePath, path);
      EXPECT_EQ(model.moduleKind, VORNA);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orna
