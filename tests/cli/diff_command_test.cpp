// `orna diff` as a user runs it: two small frame files, the lines, the JSON and
// the exit statuses of diff(1).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>

#include "support/model_fixtures.h"
#include "support/process_runner.h"
#include "support/project_builders.h"
#include "support/scratch_folder.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;

// Each test gets a new fixture object with a scratch folder of its own. Files go in through Save,
// and the paths it returns are then passed to Orna as arguments.
class OrnaDiff : public ::testing::Test {
 protected:
  std::string Save(const std::string& name, const ProjectModel& model) const {
    std::vector<uint8_t> bytes = testing::FileBytes(model);
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // the program can read it as soon as Save returns.
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return dir_ / name;
  }
  ProgramRun Orna(const std::vector<std::string>& args) const { return testing::RunOrna(args, dir_.path()); }

  testing::ScratchFolder dir_{"orna-diff"};
};

TEST_F(OrnaDiff, PrintsOneLinePerDifferenceAndExitsLikeDiff) {
  ProjectModel plant = testing::SmallProject(VORNA);
  ProjectModel changed = plant;
  // Three edits in three parts of the model, and the run on a and b must give one line for each,
  // in the order parameters, groups, e-mail.
  changed.basicParams.ttl = 64;
  SetText(changed.groups[0].frames[1]->area, "%MB300");
  SetText(changed.emailSettings.password, "changed-secret");
  std::string a = Save("a.ent", plant), b = Save("b.ent", changed), same = Save("same.ent", plant);

  ProgramRun run = Orna({"diff", a, same});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");

  // Status 1 means that the files differ. The password line reports that a difference exists but
  // hides both values.
  run = Orna({"diff", a, b});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "Basic Parameters: TTL: 50 -> 64\n"
            "Group [Line1] frame 01 [Ans]: Area: \"%MB200\" -> \"%MB300\"\n"
            "E-Mail settings: Password: (not shown) -> (not shown)\n");
  EXPECT_EQ(run.err, "");

  run = Orna({"diff", "--json", a, b});
  EXPECT_EQ(run.status, 1) << run.err;
  QJsonObject top = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  // The default of true makes a missing or non-boolean "same" fail this check. Below, toBool()
  // defaults to false for the same reason.
  EXPECT_FALSE(top.value("same").toBool(true));
  QJsonArray list = top.value("differences").toArray();
  ASSERT_EQ(list.size(), 3);
  QJsonObject area = list.at(1).toObject();
  EXPECT_EQ(area.value("where").toString(), "Group [Line1] frame 01 [Ans]");
  EXPECT_EQ(area.value("field").toString(), "Area");
  // The quotes belong to the value: the JSON carries the same quoted text as the plain line.
  EXPECT_EQ(area.value("a").toString(), "\"%MB200\"");
  EXPECT_EQ(area.value("b").toString(), "\"%MB300\"");
  EXPECT_EQ(run.out.find(testing::kSamplePassword), std::string::npos);
  EXPECT_EQ(run.out.find("changed-secret"), std::string::npos);

  run = Orna({"diff", "--json", a, same});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object().value("same").toBool());
}

TEST_F(OrnaDiff, TroubleIsStatusTwoAndNamesTheFile) {
  std::string good = Save("good.ent", testing::SmallProject(ORNA));
  std::ofstream(dir_ / "junk.ent") << "not a frame file";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"diff", good, dir_ / "missing.ent"}, "missing.ent"},
      {{"diff", dir_ / "junk.ent", good}, "junk.ent: not compared"},
      {{"diff", good}, "give two frame files"},
      {{"diff", "--brief", good, good}, "unknown option --brief"},
  };
  // Status 2 keeps trouble apart from status 1, a plain difference. Standard output must stay
  // empty, so no half comparison can be taken for a result.
  for (const Case& c : cases) {
    ProgramRun run = Orna(c.args);
    EXPECT_EQ(run.status, 2) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace orna
