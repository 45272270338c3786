#include "online/online_dialogs.h"

#include <functional>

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
void RunTransferDialog(QWidget* parent, int captionId, TransferChoice& choice, LinkState& link, MessagePort& messages,
                       const std::function<void(const TransferChoice&, OnlineContext&)>& transfer) {
  WorkerPorts ports(messages, link);
  TransferDialog dialog(parent, captionId, choice, [&](const TransferChoice& pressed, Owner owner) {
    ports.ctx.owner = owner;
    link.link.ClearCancel();
    RunOffThread([&] { transfer(pressed, ports.ctx); }, &link.link);
  });
  dialog.exec();
}

}  // namespace

TransferChoice& WriteDialogChoice() {
  static TransferChoice choice;
  return choice;
}

TransferChoice& ReadDialogChoice() {
  static TransferChoice choice;
  return choice;
}

void RunWriteDialog(QWidget* parent, ProjectModel& model, LinkState& link, MessagePort& messages) {
  RunTransferDialog(parent, str::kWriteDialogTitle, WriteDialogChoice(), link, messages,
                    [&](const TransferChoice& choice, OnlineContext& ctx) { WriteToModule(model, choice, ctx); });
  CloseWriteDialog(model);
}

bool RunReadDialog(QWidget* parent, ProjectModel& model, LinkState& link, MessagePort& messages) {
  bool taken = false;
  RunTransferDialog(parent, str::kReadDialogTitle, ReadDialogChoice(), link, messages,
                    [&](const TransferChoice& choice, OnlineContext& ctx) {
                      ReadOutcome outcome;
                      ReadFromModule(model, choice, ctx, {}, &outcome);
                      taken = taken || outcome.taken > 0;
                    });
  return taken;
}

void RunRemoteDialog(QWidget* parent, LinkState& link, MessagePort& messages) {
  RemoteDialog dialog(parent, link, messages);
  dialog.exec();
}

void RunMemoryDialog(QWidget* parent, LinkState& link, MessagePort& messages) {
  WorkerPorts ports(messages, link);
  MemoryDialog dialog(parent, ports.ctx);
  dialog.exec();
}

}  // namespace orna
