#include "online/online_dialogs.h"

#include <functional>
#include <optional>

#include "model/image.h"
#include "online/memory_dialog.h"
#include "online/progress_window.h"
#include "online/read.h"
#include "online/remote_dialog.h"
#include "online/transfer_dialog.h"
#include "online/window_thread.h"
#include "res/strings.h"

namespace orna {
namespace {

// Runs the transfer dialog; each press of its button runs `transfer` off the window's
// thread with the dialog's choice on the connection as it is at that moment.
// `before` and `after` run on the window's thread around each press's transfer.
void RunTransferDialog(QWidget* parent, int captionId, TransferChoice& choice, LinkState& link, MessagePort& messages,
                       OperationObserver* observer, bool write,
                       const std::function<OperationResult(const TransferChoice&, OnlineContext&, uint64_t&)>& transfer,
                       const std::function<void()>& before = {}, const std::function<void()>& after = {}) {
  WorkerPorts ports(messages, link);
  choice.slot = link.slot;
  TransferDialog dialog(parent, captionId, choice, [&](const TransferChoice& pressed, Owner owner) {
    ports.ctx.owner = owner;
    link.slot = pressed.slot;
    link.link.ClearCancel();
    RunObservedPress(observer, TransferName(write, pressed.option), pressed.slot, link.link, [&](uint64_t& bytes) {
      OperationResult result = OperationResult::FAILED;
      if (before) before();
      RunOffThread([&] { result = transfer(pressed, ports.ctx, bytes); }, &link.link);
      if (after) after();
      return result;
    });
  });
  dialog.exec();
}

}  // namespace

std::string_view TransferName(bool write, int32_t option) {
  switch (option) {
    case OPTION_PARAMS:
      return LoadString(write ? str::kOperationWriteParams : str::kOperationReadParams);
    case OPTION_FRAMES:
      return LoadString(write ? str::kOperationWriteFrames : str::kOperationReadFrames);
    // Other values count as both blocks, the same fallback ReadFromModule uses.
    default:
      return LoadString(write ? str::kOperationWriteAll : str::kOperationReadAll);
  }
}

void RunObservedPress(OperationObserver* observer, std::string_view what, int32_t slot, Link& link,
                      const std::function<OperationResult(uint64_t& bytes)>& press) {
  if (observer) observer->Started(what, slot);
  uint64_t bytes = 0;
  const OperationResult result = press(bytes);
  if (observer) observer->Finished({result, link.CancelRequested(), link.Lost(), bytes});
}

TransferChoice& WriteDialogChoice() {
  static TransferChoice choice;
  return choice;
}

TransferChoice& ReadDialogChoice() {
  static TransferChoice choice;
  return choice;
}

void RunWriteDialog(QWidget* parent, ProjectModel& model, LinkState& link, MessagePort& messages,
                    OperationObserver* observer) {
  RunTransferDialog(parent, str::kWriteDialogTitle, WriteDialogChoice(), link, messages, observer, true,
                    [&](const TransferChoice& choice, OnlineContext& ctx, uint64_t& bytes) {
                      return WriteToModule(model, choice, ctx, &bytes);
                    });
}

bool RunReadDialog(QWidget* parent, ProjectModel& model, LinkState& link, MessagePort& messages,
                   OperationObserver* observer) {
  bool taken = false;
  std::optional<ProjectModel> read;
  int pressTaken = 0;
  RunTransferDialog(
      parent, str::kReadDialogTitle, ReadDialogChoice(), link, messages, observer, false,
      [&](const TransferChoice& choice, OnlineContext& ctx, uint64_t& bytes) {
        ReadOutcome outcome;
        const OperationResult result = ReadFromModule(*read, choice, ctx, {}, &outcome);
        pressTaken = outcome.taken;
        bytes = outcome.bytes;
        return result;
      },
      [&] {
        read = ReadScratch(model);
        pressTaken = 0;
      },
      [&] {
        // What the press took, put into the project here as one step.
        if (pressTaken > 0) ApplyRead(model, std::move(*read));
        taken = taken || pressTaken > 0;
        read.reset();
      });
  return taken;
}

void RunRemoteDialog(QWidget* parent, LinkState& link, MessagePort& messages) {
  RemoteDialog dialog(parent, link, messages);
  dialog.exec();
}

void RunMemoryDialog(QWidget* parent, LinkState& link, MessagePort& messages) {
  WorkerPorts ports(messages, link);
  MemoryDialog dialog(parent, ports.ctx, link.slot);
  dialog.exec();
}

}  // namespace orna
