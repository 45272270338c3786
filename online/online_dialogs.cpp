#include "online/online_dialogs.h"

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
  DialogPorts ports(messages, link);
  TransferDialog dialog(parent, 2115, WriteDialogChoice(), [&](const TransferChoice& choice, Owner owner) {
    ports.ctx.owner = owner;
    ports.ctx.commId = link.CommId;
    PressWrite(model, choice, ports.ctx);
  });
  dialog.exec();
  CloseWriteDialog(model);
}

void RunReadDialog(QWidget* parent, ProjectModel& model, LinkState& link, MessagePort& messages) {
  DialogPorts ports(messages, link);
  TransferDialog dialog(parent, 2118, ReadDialogChoice(), [&](const TransferChoice& choice, Owner owner) {
    ports.ctx.owner = owner;
    ports.ctx.commId = link.CommId;
    PressRead(model, choice, ports.ctx);
  });
  dialog.exec();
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
