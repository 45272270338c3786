#include "online/online_dialogs.h"

#include <functional>

#include "online/memory_dialog.h"
#include "online/progress_window.h"
#include "online/read.h"
#include "online/remote_dialog.h"
#include "online/transfer_dialog.h"

namespace orna {
namespace {

// The ports a transfer of a dialog runs with: boxes owned by the dialog, the
// window's own event pump and progress window, the connection's channel.
struct DialogPorts {
  explicit DialogPorts(MessagePort& messages, const LinkState& link)
      : ctx{messages, nullptr, SteadyTicks(), pump, progress, link.CommId} {}
  QtEventPump pump;
  QtProgressWindow progress;
  OnlineContext ctx;
};

// Runs the transfer dialog; each press of its button runs `transfer` with the
// dialog's choice on the connection as it is at that moment.
void RunTransferDialog(QWidget* parent, int captionId, TransferChoice& choice, LinkState& link, MessagePort& messages,
                       const std::function<void(const TransferChoice&, OnlineContext&)>& transfer) {
  DialogPorts ports(messages, link);
  TransferDialog dialog(parent, captionId, choice, [&](const TransferChoice& pressed, Owner owner) {
    ports.ctx.owner = owner;
    ports.ctx.commId = link.CommId;
    transfer(pressed, ports.ctx);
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
  RunTransferDialog(parent, 2115, WriteDialogChoice(), link, messages,
                    [&](const TransferChoice& choice, OnlineContext& ctx) { PressWrite(model, choice, ctx); });
  CloseWriteDialog(model);
}

void RunReadDialog(QWidget* parent, ProjectModel& model, LinkState& link, MessagePort& messages) {
  RunTransferDialog(parent, 2118, ReadDialogChoice(), link, messages,
                    [&](const TransferChoice& choice, OnlineContext& ctx) { PressRead(model, choice, ctx); });
}

void RunRemoteDialog(QWidget* parent, LinkState& link, MessagePort& messages) {
  RemoteDialog dialog(parent, link, messages);
  dialog.exec();
}

void RunMemoryDialog(QWidget* parent, LinkState& link, MessagePort& messages) {
  DialogPorts ports(messages, link);
  MemoryDialog dialog(parent, ports.ctx);
  dialog.exec();
}

}  // namespace orna
