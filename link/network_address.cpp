/*
 * Splits a network port name into protocol, host and port by a prefix test and one left-to-right
 * pass, and joins host and port again for messages. The first rule that fails ends the parse with
 * a text quoting the whole name; on success the error string is left untouched.
 */
#include "link/network_address.h"

namespace orna {
namespace {

constexpr std::string_view kTcpScheme = "tcp://";
constexpr std::string_view kRfc2217Scheme = "rfc2217://";

}  // namespace

bool IsNetworkPortName(std::string_view name) {
  return name.starts_with(kTcpScheme) || name.starts_with(kRfc2217Scheme);
}

std::optional<NetworkAddress> ParseNetworkAddress(std::string_view name, std::string& error) {
  NetworkAddress address;
  std::string_view rest;
  if (name.starts_with(kTcpScheme)) {
    rest = name.substr(kTcpScheme.size());
  } else if (name.starts_with(kRfc2217Scheme)) {
    address.protocol = NetworkProtocol::RFC2217;
    rest = name.substr(kRfc2217Scheme.size());
  } else {
    error = "\"" + std::string(name) + "\" is not a network port (tcp://HOST:PORT or rfc2217://HOST:PORT)";
    return std::nullopt;
  }
  auto bad = [&](const char* what) {
    error = "\"" + std::string(name) + "\": " + what;
    return std::nullopt;
  };
  std::string_view portText;
  if (rest.starts_with('[')) {
    size_t close = rest.find(']');
    if (close == std::string_view::npos) return bad("the IPv6 address has no closing bracket");
    // "[::1]:4001" has its bracket at 4, so the host is "::1" and ":4001" remains.
    address.host = std::string(rest.substr(1, close - 1));
    rest = rest.substr(close + 1);
    if (!rest.starts_with(':')) return bad("the port number is missing");
    portText = rest.substr(1);
  } else {
    // Splitting at the last colon turns an unbracketed "::1:4001" into host "::1", whose remaining
    // colons then reject it.
    size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos) return bad("the port number is missing");
    address.host = std::string(rest.substr(0, colon));
    if (address.host.find(':') != std::string::npos) return bad("an IPv6 address goes in brackets");
    portText = rest.substr(colon + 1);
  }
  if (address.host.empty()) return bad("the host is missing");
  for (char c : address.host)
    if (c == '/' || c == '@' || c == ' ' || c < 0x21 || c == 0x7F) return bad("the host name is not valid");
  // Five digits give at most 99999, so the sum cannot overflow; "00080" passes as 80.
  if (portText.empty() || portText.size() > 5) return bad("the port must be a number from 1 to 65535");
  uint32_t port = 0;
  for (char c : portText) {
    if (c < '0' || c > '9') return bad("the port must be a number from 1 to 65535");
    port = port * 10 + uint32_t(c - '0');
  }
  if (port < 1 || port > 65535) return bad("the port must be a number from 1 to 65535");
  address.port = uint16_t(port);
  return address;
}

// NetworkChannel also uses this text as its HeldServers key; without the scheme, both protocols to
// one host and port count as the same server.
std::string FormatHostPort(const NetworkAddress& address) {
  bool ipv6 = address.host.find(':') != std::string::npos;
  return (ipv6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

}  // namespace orna
