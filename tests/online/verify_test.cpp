// Verifying the module against the project: what the module holds, received as a
// read receives it, compared with what a write of the project would leave there.
#include "online/verify.h"

#include <gtest/gtest.h>

#include "model/image.h"
#include "online/online_fakes.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::AnswerBlock;
using testing::Bytes;
using testing::FullProject;
using testing::OnlineRig;

// The blocks a write of `project` leaves in the module: positions for the module,
// not for a file, and for the fast module in its byte order.
struct ModuleBlocks {
  std::vector<uint8_t> para, frame;
};
ModuleBlocks WrittenBlocks(const ProjectModel& project) {
  return {BuildParaBlock(project), BuildFrameBlock(project, ImageTarget::MODULE)};
}

std::vector<std::string> Lines(const std::vector<Difference>& differences) {
  std::vector<std::string> lines;
  for (const Difference& d : differences) lines.push_back(FormatDifference(d));
  return lines;
}

TEST(VerifyModule, AModuleWrittenFromTheProjectHoldsItForEitherKindAndEveryOption) {
  for (ModuleKind kind : {ORNA, VORNA}) {
    for (int32_t option : {OPTION_PARAMS, OPTION_FRAMES, OPTION_ALL}) {
      SCOPED_TRACE(std::to_string(kind) + " option " + std::to_string(option));
      // Old, longer texts after their NULs: the module keeps those bytes as the project does.
      const ProjectModel project = FullProject(kind);
      const ProjectModel before = project;
      OnlineRig rig;
      ModuleBlocks blocks = WrittenBlocks(project);
      if (option != OPTION_FRAMES) AnswerBlock(rig.line, blocks.para);
      if (option != OPTION_PARAMS) AnswerBlock(rig.line, blocks.frame);

      auto differences = VerifyModule(project, TransferChoice{9, 232, option}, rig.ctx);
      ASSERT_TRUE(differences);
      EXPECT_EQ(Lines(*differences), std::vector<std::string>{});
      // Only block reads of the option's areas went out: no stop request, nothing written.
      auto bodies = rig.Bodies();
      ASSERT_FALSE(bodies.empty());
      EXPECT_EQ(bodies.front().substr(0, 5), option == OPTION_FRAMES ? "40944" : "40911");
      EXPECT_EQ(bodies.back().substr(0, 5), option == OPTION_PARAMS ? "40911" : "40944");
      for (const std::string& body : bodies) EXPECT_EQ(body[0], '4') << body;
      EXPECT_TRUE(rig.messages.shown.empty()) << "no confirmation, no Completed. box";
      EXPECT_EQ(Lines(CompareProjects(before, project, CompareScope::ALL)), std::vector<std::string>{});
    }
  }
}

TEST(VerifyModule, AChangedProjectGivesTheDifferencesOfTheOptionWithTheModuleSecond) {
  const ProjectModel module = FullProject(VORNA);
  ProjectModel project = module;
  project.basicParams.stationNo = 5;
  SetText(project.groups[0].frames[0]->area, "%MB104");
  SetText(project.addressBook[0].name, "Robert");

  struct Case {
    int32_t option;
    std::vector<std::string> lines;
  } cases[] = {
      {OPTION_PARAMS, {"Basic Parameters: HS Station No: 5 -> 63"}},
      {OPTION_FRAMES, {}},  // filled below from the frame-block differences
      {OPTION_ALL, {}},
  };
  ModuleBlocks blocks = WrittenBlocks(module);
  std::vector<std::string> frameLines;
  for (auto& c : cases) {
    SCOPED_TRACE(c.option);
    OnlineRig rig;
    if (c.option != OPTION_FRAMES) AnswerBlock(rig.line, blocks.para);
    if (c.option != OPTION_PARAMS) AnswerBlock(rig.line, blocks.frame);
    auto differences = VerifyModule(project, TransferChoice{0, 232, c.option}, rig.ctx);
    ASSERT_TRUE(differences);
    std::vector<std::string> lines = Lines(*differences);
    if (c.option == OPTION_PARAMS) {
      EXPECT_EQ(lines, c.lines);
    } else if (c.option == OPTION_FRAMES) {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[0], "Group [ALPHA] frame 00 [R0]: Area: \"%MB104\" -> \"%MB100\"");
      EXPECT_EQ(lines[1].rfind("Address 000: Name: \"Robert\" -> ", 0), 0u) << lines[1];
      frameLines = lines;
    } else {
      std::vector<std::string> all{"Basic Parameters: HS Station No: 5 -> 63"};
      all.insert(all.end(), frameLines.begin(), frameLines.end());
      EXPECT_EQ(lines, all);
    }
  }
}

TEST(VerifyModule, AModuleOfTheOtherKindIsADifferenceNotARefusal) {
  OnlineRig rig;
  ProjectModel module = FullProject(VORNA);
  AnswerBlock(rig.line, WrittenBlocks(module).para);
  ProjectModel project = FullProject(ORNA);
  project.basicParams.media = module.basicParams.media;
  auto differences = VerifyModule(project, TransferChoice{0, 232, OPTION_PARAMS}, rig.ctx);
  ASSERT_TRUE(differences);
  ASSERT_FALSE(differences->empty());
  EXPECT_EQ(FormatDifference(differences->front()), "Project: Module kind: ORNA -> VORNA");
  EXPECT_TRUE(rig.messages.shown.empty());
}

// A failing line ends the verify with Read's message and no comparison; a Cancel ends it
// silently; a project that cannot be built never reaches the line.
TEST(VerifyModule, AFailureOrCancelGivesNoComparison) {
  const ProjectModel project = FullProject(ORNA);
  ModuleBlocks blocks = WrittenBlocks(project);
  {
    OnlineRig rig;
    AnswerBlock(rig.line, blocks.para);
    rig.line.Answer(Bytes({NAK, '0', '1', '0', '0', EOT}));
    EXPECT_FALSE(VerifyModule(project, TransferChoice{0, 232, OPTION_ALL}, rig.ctx));
    EXPECT_EQ(rig.messages.TextIds(), std::vector<int>{str::kErrorMessage01});
  }
  {
    OnlineRig rig;
    AnswerBlock(rig.line, blocks.para);
    rig.line.Silence();
    EXPECT_FALSE(VerifyModule(project, TransferChoice{0, 232, OPTION_ALL}, rig.ctx));
    EXPECT_EQ(rig.messages.TextIds(), std::vector<int>{str::kTimeOut});  // the time-out, as for Read
  }
  {
    OnlineRig rig;
    rig.progress.cancelAtRate = 1;
    AnswerBlock(rig.line, blocks.frame);
    EXPECT_FALSE(VerifyModule(project, TransferChoice{0, 232, OPTION_FRAMES}, rig.ctx));
    EXPECT_EQ(rig.Bodies().back(), "*0044013C");
    EXPECT_TRUE(rig.messages.shown.empty());
  }
  {
    // A damaged block is refused by the parser, as a read refuses it.
    OnlineRig rig;
    std::vector<uint8_t> damaged = blocks.frame;
    damaged.back() ^= 0x5A;
    AnswerBlock(rig.line, damaged);
    EXPECT_FALSE(VerifyModule(project, TransferChoice{0, 232, OPTION_FRAMES}, rig.ctx));
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].captionId, str::kOrnaEditor);
  }
  {
    // A project no write could send is refused before the line is used.
    OnlineRig rig;
    ProjectModel unsendable = project;
    unsendable.groups.resize(21);
    EXPECT_FALSE(VerifyModule(unsendable, TransferChoice{0, 232, OPTION_PARAMS}, rig.ctx));
    EXPECT_EQ(rig.messages.Texts(),
              std::vector<std::string>{"The project has 21 groups, at most 20 fit in the module."});
    EXPECT_TRUE(rig.line.writes.empty());
  }
}

}  // namespace
}  // namespace orna
