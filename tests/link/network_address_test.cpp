#include "link/network_address.h"

#include <gtest/gtest.h>

namespace orna {
namespace {

// The brackets belong to the name, not to the host: "[::1]" is stored as "::1", and FormatHostPort
// puts them back. Ports 1 and 65535 are the two ends of the valid range.
TEST(NetworkAddress, ParsesBothSchemesAndIPv6InBrackets) {
  struct Case {
    const char* name;
    NetworkProtocol protocol;
    const char* host;
    uint16_t port;
    const char* shown;
  } cases[] = {
      {"tcp://127.0.0.1:4001", NetworkProtocol::RAW_TCP, "127.0.0.1", 4001, "127.0.0.1:4001"},
      {"rfc2217://plc-cabinet.local:65535", NetworkProtocol::RFC2217, "plc-cabinet.local", 65535,
       "plc-cabinet.local:65535"},
      {"tcp://[::1]:1", NetworkProtocol::RAW_TCP, "::1", 1, "[::1]:1"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto a = ParseNetworkAddress(c.name, error);
    ASSERT_TRUE(a) << c.name << ": " << error;
    EXPECT_EQ(a->protocol, c.protocol);
    EXPECT_EQ(a->host, c.host);
    EXPECT_EQ(a->port, c.port);
    EXPECT_EQ(FormatHostPort(*a), c.shown);
    EXPECT_TRUE(IsNetworkPortName(c.name));
  }
}

// Ports 0 and 65536 lie just outside the range, and "40x1" must fail as a whole rather than be
// read as 40.
TEST(NetworkAddress, RefusesUnsoundNamesSayingWhy) {
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {
      {"tcp://127.0.0.1", "the port number is missing"},
      {"tcp://:4001", "the host is missing"},
      {"tcp://host:0", "the port must be a number from 1 to 65535"},
      {"tcp://host:65536", "the port must be a number from 1 to 65535"},
      {"tcp://host:40x1", "the port must be a number from 1 to 65535"},
      {"tcp://host:4001/path", "the port must be a number from 1 to 65535"},
      {"tcp://::1:4001", "an IPv6 address goes in brackets"},
      {"tcp://[::1:4001", "the IPv6 address has no closing bracket"},
      {"rfc2217://user@host:23", "the host name is not valid"},
      {"udp://host:4001", "is not a network port"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseNetworkAddress(c.name, error)) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    // The text must also quote the whole name, so that the reader can tell which port it is about.
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }
  EXPECT_FALSE(IsNetworkPortName("/dev/ttyUSB0"));
  EXPECT_FALSE(IsNetworkPortName("COM1"));
}

}  // namespace
}  // namespace orna
