#include "link/connection.h"

#include <gtest/gtest.h>

#include "common/printable_bytes.h"
#include "link/link_fakes.h"
#include "link/port_names.h"
#include "support/memory_profile.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::DefaultComDevice;
using testing::ScriptedConfig;
using testing::ScriptedLine;

TEST(PortNames, ResolveToDevices) {
  testing::MemoryProfile profile;
  ASSERT_TRUE(BindPortDevice(profile, 2, "/dev/ttyUSB0"));
  ASSERT_TRUE(BindPortDevice(profile, 4, "rfc2217://plc-server:4001"));
  EXPECT_EQ(profile.values["PORT/COM3Device"], "/dev/ttyUSB0");
  struct Case {
    const char* name;
    bool withProfile;
    std::string device;
  } cases[] = {
      {"COM1", false, DefaultComDevice(1)},
      {"COM8", false, DefaultComDevice(8)},
      {"COM3", true, "/dev/ttyUSB0"},
      {"COM3", false, DefaultComDevice(3)},
      {"COM4", true, DefaultComDevice(4)},
      {"/dev/pts/7", true, "/dev/pts/7"},
      {"COM5", true, "rfc2217://plc-server:4001"},
      // Network names pass as they are: their channel says what is wrong with one.
      {"tcp://10.0.0.5:4000", false, "tcp://10.0.0.5:4000"},
      {"rfc2217://[::1]:2217", false, "rfc2217://[::1]:2217"},
      {"tcp://", false, "tcp://"},
      {"udp://10.0.0.5:4000", false, ""},
      {"COM9", false, ""},
      {"COM0", false, ""},
      {"com1", false, ""},
      {"", false, ""},
      {"ttyS0", false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolvePortDevice(c.name, c.withProfile ? &profile : nullptr), c.device) << c.name;
#ifdef _WIN32
  // Windows' own names for a port: as they are.
  EXPECT_EQ(ResolvePortDevice("\\\\.\\COM12", nullptr), "\\\\.\\COM12");
  EXPECT_EQ(ResolvePortDevice("\\\\.\\", nullptr), "");
#endif
  EXPECT_EQ(PortName(0), "COM1");
  EXPECT_EQ(PortName(7), "COM8");
  EXPECT_EQ(PortName(8), "");
  EXPECT_EQ(ComPortIndex("COM1"), 0);
  EXPECT_EQ(ComPortIndex("COM8"), 7);
  EXPECT_EQ(ComPortIndex("COM9"), -1);
  EXPECT_EQ(ComPortIndex("/dev/ttyS0"), -1);
}

// A COM name is bound in one read of the settings, a device path or a network port
// in none; a settings file that cannot be read binds COM names to nothing, with why.
TEST(PortNames, AChoiceReadsTheBindingsOnceAndOnlyForAComName) {
  testing::MemoryProfile profile;
  profile.values["PORT/COM3Device"] = "/dev/ttyUSB0";
  EXPECT_EQ(ChoosePort("COM3", &profile), (PortChoice{"COM3", "/dev/ttyUSB0", ""}));
  EXPECT_EQ(profile.reads, 1u);
  EXPECT_EQ(ChoosePort("/dev/ttyACM0", &profile), (PortChoice{"/dev/ttyACM0", "/dev/ttyACM0", ""}));
  EXPECT_EQ(ChoosePort("tcp://plc:4000", &profile).device, "tcp://plc:4000");
  EXPECT_EQ(profile.reads, 1u);

  profile.unreadable = "/cfg/Orna32.ini: Is a directory";
  const PortChoice unbound = ChoosePort("COM3", &profile);
  EXPECT_EQ(unbound.device, "") << "no default device in place of a binding that may be there";
  EXPECT_EQ(unbound.unbound,
            "The settings file cannot be read (/cfg/Orna32.ini: Is a directory): COM1 to COM8 are bound to no device "
            "until it can.");
  EXPECT_EQ(ChoosePort("/dev/ttyACM0", &profile).device, "/dev/ttyACM0") << "a device path needs no settings";
  EXPECT_EQ(ChoosePort("COM9", &profile).unbound, "") << "no COM name of the settings: nothing to say of them";
}

TEST(LinkObject, OperationsWithoutAChannelAreHarmless) {
  ScriptedLine line;
  Link link;
  uint8_t byte = 0;
  CommStatus status{7, 7, 7};
  link.Close();
  EXPECT_EQ(link.Read(&byte, 1), 0);
  EXPECT_EQ(link.Write(&byte, 1), 0);
  EXPECT_EQ(link.Status(status), 0);
  EXPECT_EQ(status.inQueue, 7u);
  EXPECT_EQ(link.Wait(10), WaitResult::LINE_LOST);
  // A name that is not a port opens nothing; a failed open leaves its reason.
  const LinkResult refused = link.Open(ChoosePort("LPT1", nullptr), ScriptedConfig(line));
  EXPECT_EQ(refused.code, LinkCode::OPEN_FAILED);
  EXPECT_NE(refused.reason, "");
  EXPECT_TRUE(line.openedDevices.empty());
  // Three bytes waiting, one asked for: one read, two left.
  const LinkResult opened = link.Open(ChoosePort("COM2", nullptr), ScriptedConfig(line));
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened.reason, "");
  line.input = {1, 2, 3};
  EXPECT_EQ(link.Read(&byte, 1), 1);
  ASSERT_EQ(link.Status(status), 1);
  EXPECT_EQ(status.inQueue, 2u);
  link.Close();
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(link.Read(&byte, 1), 0);
}

TEST(LinkObject, TraceGoesToTheSinkTheLinkWasOpenedWithAndShowsControlBytes) {
  std::string traced;
  {
    ScriptedLine line;
    Link link;
    ASSERT_TRUE(
        link.Open(ChoosePort("COM1", nullptr), ScriptedConfig(line, [&](std::string_view piece) { traced += piece; })));
    link.Close();
    // Opened without a sink: nothing is traced.
    ASSERT_TRUE(link.Open(ChoosePort("COM1", nullptr), ScriptedConfig(line)));
    link.Close();
  }
  EXPECT_EQ(traced, "CloseCom out2\n");
  const uint8_t frame[] = {0x02, 'y', 0x03};
  EXPECT_EQ(PrintableBytes(frame, 3), "<02>y<03>");
}

}  // namespace
}  // namespace orna
