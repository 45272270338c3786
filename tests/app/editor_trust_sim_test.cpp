// The editor as a user meets it, against orna-sim: an OK that changes nothing, a
// write and a verify leave the project unmodified; the slot follows from dialog to
// dialog and is kept on disk at once; quitting after them asks nothing.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QSpinBox>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/editor_session.h"
#include "app/scripted_session.h"
#include "app/ids.h"
#include "link/port_names.h"
#include "platform/message_port.h"
#include "online/transfer_dialog.h"
#include "online/write.h"
#include "settings/profile_file.h"
#include "support/dialog_driver.h"
#include "support/gui_support.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/sim_projects.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::OnModal;
using testing::Simulator;

// The editor's session on a scratch folder, COM1 bound to a simulator of its own.
class EditorWalkthrough : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureGuiApp();
    QApplication::setQuitOnLastWindowClosed(false);
    ASSERT_TRUE(sim.Running());
  }
  // The editor started on `file`; the session's settings go to the scratch folder.
  MainWindow& Start(const std::string& file) {
    session = std::make_unique<EditorSession>(testing::ScriptedSessionOptions(dir / "Orna32.ini", messages, dialogs));
    EXPECT_TRUE(BindPortDevice(session->Settings(), 0, sim.Device()));
    EXPECT_EQ(session->Start(file), 0);
    return session->Window();
  }

  testing::ScratchFolder dir{"editor-walkthrough"};
  Simulator sim;
  testing::ScriptedMessages messages;
  testing::ScriptedFileDialogs dialogs;
  std::unique_ptr<EditorSession> session;
};

TEST_F(EditorWalkthrough, ParametersOkWriteAndVerifyLeaveTheSampleUnmodified) {
  fs::copy_file(fs::path(ORNA_SOURCE_DIR) / "docs/sample_project.ent", dir / "sample.ent");
  MainWindow& w = Start(dir / "sample.ent");
  auto title = [&] { return w.windowTitle().toStdString(); };
  ASSERT_EQ(title(), "Orna Editor[sample.ent]");

  OnModal params([](QDialog* d) { d->accept(); });
  w.CommandAction(CMD_BASIC_PARAMS)->trigger();
  EXPECT_TRUE(params.ran());
  EXPECT_EQ(title(), "Orna Editor[sample.ent]") << "an OK that changes nothing";
  EXPECT_FALSE(w.CommandAction(CMD_UNDO)->isEnabled());

  w.CommandAction(CMD_CONNECT)->trigger();
  ASSERT_TRUE(w.CommandAction(CMD_WRITE)->isEnabled()) << ::testing::PrintToString(messages.Texts());
  messages.Clear();
  OnModal write(transfer_ctl::kDialog, [](QDialog* d) {
    auto* slot = FindControl<QSpinBox>(d, transfer_ctl::kSlot);
    ASSERT_NE(slot, nullptr);
    slot->setValue(3);
    testing::ClickControl(*d, transfer_ctl::kAll);
    testing::ClickControl(*d, transfer_ctl::kStart);
    testing::ClickControl(*d, transfer_ctl::kCancel);
  });
  w.CommandAction(CMD_WRITE)->trigger();
  EXPECT_TRUE(write.ran());
  EXPECT_EQ(title(), "Orna Editor[sample.ent]") << ::testing::PrintToString(messages.Texts());
  EXPECT_FALSE(w.CommandAction(CMD_UNDO)->isEnabled()) << w.CommandAction(CMD_UNDO)->text().toStdString();

  messages.Clear();
  int verifySlot = -1;
  OnModal verify([&](QDialog* d) {
    auto* slot = FindControl<QSpinBox>(d, transfer_ctl::kSlot);
    ASSERT_NE(slot, nullptr);
    verifySlot = slot->value();
    testing::ClickControl(*d, transfer_ctl::kAll);
    testing::ClickControl(*d, transfer_ctl::kStart);
    d->reject();
  });
  w.CommandAction(CMD_VERIFY)->trigger();
  EXPECT_EQ(verifySlot, 3);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The module holds this project."}) << sim.Log();
  EXPECT_EQ(title(), "Orna Editor[sample.ent]");

  // The slot is on disk already: an editor killed now would open its dialogs there.
  ProfileFile disk(dir / "Orna32.ini");
  EXPECT_EQ(disk.GetString("PORT", "Slot", "", 8), "3");

  messages.Clear();
  EXPECT_TRUE(session->Logic().Close());
  EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
}

// The editor's Write refuses a project whose event names a message the module cannot
// send before its window opens and before anything goes to the PLC, with the words
// `orna write` and the plant print.
TEST_F(EditorWalkthrough, WriteRefusesAProjectTheWriteChecksRefuseInTheirWords) {
  ASSERT_TRUE(testing::SaveAs(testing::UnsendableEventProject(), dir / "events.ent"));
  MainWindow& w = Start(dir / "events.ent");
  w.CommandAction(CMD_CONNECT)->trigger();
  ASSERT_TRUE(w.CommandAction(CMD_WRITE)->isEnabled()) << ::testing::PrintToString(messages.Texts());
  const std::string connected = sim.Log();
  messages.Clear();
  for (int command : {CMD_WRITE, CMD_WRITE_FRAME_AREA_1}) {
    SCOPED_TRACE(command);
    OnModal write(transfer_ctl::kDialog, [](QDialog* d) { d->reject(); });
    if (command == CMD_WRITE)
      w.CommandAction(command)->trigger();
    else
      session->Logic().Dispatch(command);  // no menu item sends it
    EXPECT_FALSE(write.ran());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(BoxTextOneLine(messages.shown[0].text),
              "Invalid Event Message[RUN=>STOP]: Item 2 of message 002 is of type MX: the message of an event may "
              "hold String items only. Change the item in E-Mail > Messages, or choose another message in E-Mail > "
              "Settings.");
    messages.Clear();
  }
  EXPECT_EQ(sim.Log(), connected) << "nothing more went to the PLC";
  EXPECT_TRUE(session->Logic().Close());
}


// A file whose parameter block fails its checksum opens with its frames and the
// parameters the editor had before (here another project's): those go into no
// module until the user takes them, and a verify says they are not the file's.
TEST_F(EditorWalkthrough, ParametersADamagedFileDidNotGiveAreWrittenOnlyOnceTaken) {
  fs::copy_file(fs::path(ORNA_SOURCE_DIR) / "docs/sample_project.ent", dir / "sample.ent");
  ASSERT_TRUE(testing::SaveAs(testing::FilledProject(VORNA, 1, 1), dir / "good.ent"));
  std::ifstream good(dir / "good.ent", std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(good), {}};
  ASSERT_GT(bytes.size(), 71u);
  bytes[71] ^= 1;  // one byte of the parameter block: its checksum fails
  for (const char* name : {"damaged.ent", "damaged-again.ent"})
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

  dialogs.openPaths = {dir / "damaged.ent", dir / "damaged-again.ent"};
  MainWindow& w = Start(dir / "sample.ent");
  w.CommandAction(CMD_CONNECT)->trigger();
  ASSERT_TRUE(w.CommandAction(CMD_WRITE)->isEnabled()) << ::testing::PrintToString(messages.Texts());
  auto open = [&] {
    messages.Clear();
    messages.answers = {BUTTON_NO};  // the save prompt, when there is one
    w.CommandAction(CMD_OPEN)->trigger();
    EXPECT_EQ(messages.FirstLines().back(), "File[Para] CheckSum Error!");
  };
  // What each write sent to the PLC.
  auto write = [&](int option) {
    messages.Clear();
    const size_t from = sim.Log().size();
    OnModal dialog(transfer_ctl::kDialog, [option](QDialog* d) {
      FindControl<QSpinBox>(d, transfer_ctl::kSlot)->setValue(3);
      testing::ClickControl(*d, option);
      testing::ClickControl(*d, transfer_ctl::kStart);
      testing::ClickControl(*d, transfer_ctl::kCancel);
    });
    w.CommandAction(CMD_WRITE)->trigger();
    EXPECT_TRUE(dialog.ran());
    return sim.Log().substr(from);
  };

  open();
  for (int option : {transfer_ctl::kAll, transfer_ctl::kParams}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(write(option), "") << "nothing goes to the PLC";
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{
                  "The parameter block of the file [damaged.ent] was damaged: the basic parameters shown are not the "
                  "file's, they were kept from before it was opened, and they were not written. Check them in Edit > "
                  "Basic Parameters and press OK, or write the frames only."});
  }
  std::string sent = write(transfer_ctl::kFrames);
  EXPECT_TRUE(testing::Contains(sent, "<02>z20344")) << sent;
  EXPECT_FALSE(testing::Contains(sent, "<02>z20311")) << sent;

  OnModal params([](QDialog* d) { d->accept(); });
  w.CommandAction(CMD_BASIC_PARAMS)->trigger();
  ASSERT_TRUE(params.ran());
  sent = write(transfer_ctl::kAll);
  EXPECT_TRUE(testing::Contains(sent, "<02>z20311")) << ::testing::PrintToString(messages.Texts());
  EXPECT_TRUE(testing::Contains(sent, "<02>z20344")) << sent;

  // The module now holds what the next damaged open shows: the result says whose
  // parameters were compared.
  open();
  messages.Clear();
  OnModal verify([](QDialog* d) {
    testing::ClickControl(*d, transfer_ctl::kAll);
    testing::ClickControl(*d, transfer_ctl::kStart);
    d->reject();
  });
  w.CommandAction(CMD_VERIFY)->trigger();
  ASSERT_EQ(messages.shown.size(), 1u) << sim.Log();
  EXPECT_EQ(messages.shown[0].text, "The module holds this project.");
  EXPECT_EQ(messages.shown[0].detail, SlotLine(3) +
                                          "\nThe basic parameters compared are those shown, not the file's: the "
                                          "parameter block of the file [damaged-again.ent] was damaged.");
  messages.answers = {BUTTON_NO};
  EXPECT_TRUE(session->Logic().Close());
}

}  // namespace
}  // namespace orna
