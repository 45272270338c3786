// The comm-id layer: one current channel from CommOpen to CommClose.
#include <memory>
#include <utility>

#include "link/serial_channel.h"

namespace orna {
namespace {

// current may hold a channel whose Open failed; it stays until the next CommOpen or CommClose.
struct CommLayer {
  ChannelFactory factory;
  std::unique_ptr<CommChannel> current;
  std::string openError;
};

// Built on first use, so a factory can be set even while other static objects are being
// initialised. Later access has no lock.
CommLayer& Layer() {
  static CommLayer layer;
  return layer;
}

// "COM%d": the number after "COM", 0 when the name does not start that way.
int32_t PortNumber(std::string_view name) {
  // A name shorter than three characters just compares unequal; substr from 0 does not throw.
  if (name.substr(0, 3) != "COM") return 0;
  int32_t n = 0;
  size_t i = 3;
  bool digits = false;
  // The limit is tested before each digit, so n ends at 999999 at most and can't overflow:
  // "COM1234567" gives 123456. Text behind the digits is ignored.
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 100000) {
    n = n * 10 + (name[i++] - '0');
    digits = true;
  }
  return digits ? n : 0;
}

}  // namespace

// Hands back the factory that was set before, so a caller can restore it. A channel already made
// is not touched.
ChannelFactory SetChannelFactory(ChannelFactory factory) { return std::exchange(Layer().factory, std::move(factory)); }

// The id is 1 on success and -1 on failure, and each failure leaves a reason for CommOpenError.
CommId CommOpen(std::string_view portName, int, int) {
  CommLayer& layer = Layer();
  // A channel left by a failed open is replaced; one with an open port is never
  // current here (the connection opens only while closed).
  layer.current.reset();
  layer.openError.clear();
  std::string device = ResolvePortDevice(portName, PortProfile());
  if (device.empty()) {
    layer.openError = "\"" + std::string(portName) + "\" names no serial port";
    return -1;
  }
  if (!layer.factory) {
    layer.openError = "no serial port support in this program";
    return -1;
  }
  layer.current = layer.factory(device);
  if (!layer.current) {
    layer.openError = "no serial port support in this program";
    return -1;
  }
  ChannelSettings settings;
  // Taken from the name as given, not from the resolved device, so a device path gives 0. Setup
  // has to come before Open.
  settings.words[2] = PortNumber(portName);
  settings.words[3] = 38400;
  layer.current->Setup(settings);
  if (layer.current->Open() == 1) return 1;
  layer.openError = layer.current->OpenError();
  if (layer.openError.empty()) layer.openError = device + ": cannot be opened";
  return -1;
}

// Returns 0 with no channel too, so closing twice does no harm.
int CommClose(CommId) {
  CommLayer& layer = Layer();
  if (layer.current) {
    layer.current->DiscardInput();
    layer.current->Close();
    Trace("CloseCom out2\n");
    layer.current.reset();
  }
  return 0;
}

// Like the other calls here, ignores the id and uses the current channel; with none it reports 0.
int CommWrite(CommId, const uint8_t* buffer, size_t count) {
  CommChannel* ch = Layer().current.get();
  return ch ? ch->Write(buffer, count) : 0;
}

int CommRead(CommId, uint8_t* buffer, size_t count) {
  CommChannel* ch = Layer().current.get();
  return ch ? ch->Read(buffer, count) : 0;
}

int CommStatusQuery(CommId, CommStatus& status) {
  CommChannel* ch = Layer().current.get();
  return ch ? ch->GetStatus(status) : 0;
}

WaitResult CommWaitForBytes(CommId, int ms) {
  CommChannel* ch = Layer().current.get();
  // Without a channel the answer is LINE_LOST at once, which ends a caller's wait instead of
  // letting it run out.
  return ch ? ch->WaitForBytes(ms) : WaitResult::LINE_LOST;
}

void CommDiscardInput(CommId) {
  if (CommChannel* ch = Layer().current.get()) ch->DiscardInput();
}

std::string CommOpenError() { return Layer().openError; }

}  // namespace orna
