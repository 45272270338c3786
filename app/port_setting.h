// The COM port that the settings file keeps ("ComPort"): the shell reads it as it
// starts and writes it as it closes; the link's port follows it.
#pragma once

#include <cstdint>

namespace orna {

class PortSetting {
 public:
  virtual ~PortSetting() = default;
  // 0..7 for COM1..COM8.
  virtual int16_t PortIndex() const = 0;
  // Makes COM<portIndex+1> the port of the link, with the device that its binding
  // names now; the link opens that device until the port is chosen again.
  virtual void ChoosePort(int16_t portIndex) = 0;
};

}  // namespace orna
