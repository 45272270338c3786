// The plant window against simulated PLCs: Verify All fills the table with each
// module's state while the window keeps running, the chosen module's differences
// show beside it, Write Selected asks with the modules and slots and writes only
// those, the report is saved, and closing the window mid-run cancels and leaves
// every PLC disconnected.
#include <gtest/gtest.h>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <fstream>
#include <memory>

#include "link/port_channels.h"
#include "plant/plant_window.h"
#include "support/gui_support.h"
#include "support/scripted_messages.h"
#include "support/sim_projects.h"
#include "support/simulator.h"

namespace orna {
namespace {

using testing::Contains;
using testing::FilledProject;
using testing::ReadText;
using testing::SaveAs;
using testing::ScratchFolder;
using testing::Simulator;

class PlantWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::EnsureGuiApp(); }

  // A list of modules, one simulator each, with the options given.
  PlantFile MakePlant(const std::vector<std::vector<std::string>>& simOptions) {
    EXPECT_TRUE(SaveAs(FilledProject(ORNA, 2, 2), dir / "good.ent"));
    EXPECT_TRUE(SaveAs(FilledProject(VORNA, 1, 1), dir / "other.ent"));
    std::string list = "name,port,slot,project\n";
    for (size_t i = 0; i < simOptions.size(); ++i) {
      std::vector<std::string> options = simOptions[i];
      for (std::string& o : options)
        if (o == "GOOD" || o == "OTHER") o = "0:" + dir / (o == "GOOD" ? "good.ent" : "other.ent");
      sims.push_back(std::make_unique<Simulator>(options));
      list += "M" + std::to_string(i) + "," + sims.back()->Device() + ",0,good.ent\n";
    }
    std::ofstream(dir / "plant.csv") << list;
    PlantFile plant = LoadPlantFile(dir / "plant.csv");
    EXPECT_TRUE(plant.parse.Ok());
    return plant;
  }

  static LinkConfig Line() {
    LinkConfig line;
    line.makeChannel = PortChannels();
    return line;
  }

  static QString Cell(PlantWindow& w, int row, int column) {
    return w.findChild<QTableWidget*>()->item(row, column)->text();
  }

  static bool AwaitEnd(PlantWindow& w) {
    return QTest::qWaitFor([&] { return !w.Running(); }, 20000);
  }

  ScratchFolder dir;
  std::vector<std::unique_ptr<Simulator>> sims;
  testing::ScriptedMessages messages;
};

TEST_F(PlantWindowTest, VerifyAllShowsEachStateAndTheChosenModulesDifferences) {
  PlantWindow w(nullptr, MakePlant({{"--load", "GOOD"}, {"--load", "OTHER"}, {"--fault", "1:nak:2"}}), Line(),
                messages);
  w.show();
  w.VerifyAll();
  EXPECT_TRUE(w.Running());
  ASSERT_TRUE(AwaitEnd(w));
  EXPECT_EQ(Cell(w, 0, 5), "same");
  EXPECT_EQ(Cell(w, 1, 5), "differs");
  EXPECT_EQ(Cell(w, 2, 5), "unreachable");
  EXPECT_FALSE(Cell(w, 2, 6).isEmpty());  // the reason beside it

  w.findChild<QTableWidget*>()->selectRow(1);
  EXPECT_TRUE(w.findChild<QPlainTextEdit*>()->toPlainText().contains("Module kind")) << "no differences shown";

  ASSERT_TRUE(w.SaveReportAs(dir / "report.html"));
  EXPECT_TRUE(Contains(ReadText(dir / "report.html"), "differs: 1"));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlantWindowTest, WriteSelectedAsksNamingTheModulesAndWritesOnlyThose) {
  PlantWindow w(nullptr, MakePlant({{"--load", "OTHER"}, {"--load", "OTHER"}}), Line(), messages);
  messages.answers = {BUTTON_CANCEL, BUTTON_OK};
  w.WriteRows({1});
  EXPECT_FALSE(w.Running());  // declined: nothing starts
  w.WriteRows({1});
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_TRUE(Contains(messages.shown[1].text, "M1: " + sims[1]->Device() + ", slot 0, good.ent"))
      << messages.shown[1].text;
  ASSERT_TRUE(AwaitEnd(w));
  EXPECT_EQ(Cell(w, 1, 5), "written");
  EXPECT_FALSE(Contains(sims[0]->Log(), "<02>z2"));
  EXPECT_TRUE(Contains(sims[1]->Log(), "<02>z2"));
}

// Write Selected refuses a module whose project the checks before a write refuse,
// with their words beside it, before its line is used.
TEST_F(PlantWindowTest, WriteSelectedRefusesAProjectTheWriteChecksRefuse) {
  ASSERT_TRUE(SaveAs(testing::UnsendableEventProject(), dir / "events.ent"));
  sims.push_back(std::make_unique<Simulator>());
  std::ofstream(dir / "plant.csv") << "name,port,slot,project\nEvents," + sims[0]->Device() + ",0,events.ent\n";
  PlantWindow w(nullptr, LoadPlantFile(dir / "plant.csv"), Line(), messages);
  messages.answers = {BUTTON_OK};
  w.WriteRows({0});
  ASSERT_TRUE(AwaitEnd(w));
  EXPECT_EQ(Cell(w, 0, 5), "failed");
  EXPECT_TRUE(Cell(w, 0, 6).startsWith("not written: Invalid Event Message[RUN=>STOP]: Item 2 of message 002 is of type MX"))
      << Cell(w, 0, 6).toStdString();
  EXPECT_EQ(messages.shown.size(), 1u) << "only the question; the refusal is the row's";
  EXPECT_FALSE(Contains(sims[0]->Log(), "<02>")) << sims[0]->Log();
}

TEST_F(PlantWindowTest, ClosingMidRunCancelsAndLeavesEveryPlcDisconnected) {
  std::vector<std::vector<std::string>> slow(4, {"--baud", "4800", "--load", "GOOD"});
  auto w = std::make_unique<PlantWindow>(nullptr, MakePlant(slow), Line(), messages);
  w->show();
  w->VerifyAll();
  ASSERT_TRUE(sims[0]->AwaitRequests(3));
  w->close();  // as the window's close box: cancel, then wait for the disconnects
  EXPECT_FALSE(w->Running());
  EXPECT_TRUE(w->LastReport().cancelled);
  for (const auto& sim : sims) {
    const std::string log = sim->Log();
    const size_t connect = log.rfind("<02>yCFF");
    EXPECT_TRUE(connect == std::string::npos || log.find("<02>yDFF", connect) != std::string::npos) << log;
  }
}

}  // namespace
}  // namespace orna
