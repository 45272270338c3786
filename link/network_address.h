// The names of network ports: "tcp://HOST:PORT" for a raw TCP serial server,
// "rfc2217://HOST:PORT" for one that speaks Telnet with serial port control.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orna {

enum class NetworkProtocol { RAW_TCP, RFC2217 };

struct NetworkAddress {
  NetworkProtocol protocol = NetworkProtocol::RAW_TCP;
  std::string host;  // a name, a dotted IPv4 address, or an IPv6 address without its brackets
  uint16_t port = 0;
};

// True when the name starts like a network port (whether or not the rest is sound).
bool IsNetworkPortName(std::string_view name);

// The parts of a network port name; nullopt with `error` set when it is not sound
// (no host, a port outside 1..65535, anything after the port).
std::optional<NetworkAddress> ParseNetworkAddress(std::string_view name, std::string& error);

// "HOST:PORT" ("[::1]:4001" for IPv6), as messages name the server.
std::string FormatHostPort(const NetworkAddress& address);

}  // namespace orna
