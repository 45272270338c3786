// The session's side of the connection to the PLC: the link and the port and CPU
// chosen, the menu and CPU choice that connecting (online/connect.h) meets, and
// the port and CPU names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "link/link.h"
#include "link/link_config.h"
#include "link/port_names.h"

namespace orna {

// The session's side of the connection: the link it opens and what the Port dialog chose.
struct LinkState {
  Link link;          // open while connected
  LinkConfig config;  // what the link is opened with (channels, trace)
  // The port the link opens: chosen (and its device resolved) on the window's thread,
  // in the Port dialog, at the start from the settings file, or on the command line;
  // the operations open its device as it is. The default opens nothing.
  PortChoice port;
  int16_t cpuMode = 0;  // 0 single CPU; 1 CPU-A, 2 CPU-B of a redundant PLC
  // The slot of the rack the online dialogs open at: the one last used by any of them.
  int slot = 0;
};

// The main window's side: the online menu items and the status label.
class LinkMenu {
 public:
  virtual ~LinkMenu() = default;
  // Connected: 411 grayed; 412, 413, 414, 416, 425 enabled, label `cpuLabel`.
  // Disconnected: the reverse, label empty.
  virtual void SetConnected(bool on, std::string_view cpuLabel) = 0;
};

// Dialog 111: opens with CPU-A checked when cpuMode is 1, else CPU-B; on OK stores
// 1 or 2 and returns true; on Cancel leaves cpuMode and returns false.
class CpuChooser {
 public:
  virtual ~CpuChooser() = default;
  virtual bool ChooseCpu(int16_t& cpuMode) = 0;
};

// A menu and a chooser for callers without a window (the command line, tests).
class NoLinkMenu final : public LinkMenu {
 public:
  void SetConnected(bool, std::string_view) override {}
};
class FixedCpuChooser final : public CpuChooser {
 public:
  explicit FixedCpuChooser(int16_t mode) : mode_(mode) {}
  bool ChooseCpu(int16_t& cpuMode) override {
    cpuMode = mode_;
    return true;
  }

 private:
  int16_t mode_;
};

// "CPU : Single", "CPU : Redundancy-A", "CPU : Redundancy-B".
std::string CpuLabel(int16_t cpuMode);

}  // namespace orna
