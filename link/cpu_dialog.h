// Dialog 111 "Select CPU": which CPU of a redundant PLC the connect talks to.
#pragma once

#include <cstdint>

#include "link/connection.h"

class QWidget;

namespace orna {

namespace cpu_ctl {
inline constexpr int kDialog = 111;
inline constexpr int kCpuA = 1201;
inline constexpr int kCpuB = 1202;
inline constexpr int kCpuBox = 1203;
}  // namespace cpu_ctl

class QtCpuChooser final : public CpuChooser {
 public:
  explicit QtCpuChooser(QWidget* parent) : parent_(parent) {}
  // Opens with CPU-A checked when cpuMode is 1, else CPU-B. OK stores 1 or 2 and
  // returns true; Cancel leaves cpuMode and returns false.
  bool ChooseCpu(int16_t& cpuMode) override;

 private:
  QWidget* parent_;
};

}  // namespace orna
