// Bytes as text for traces and logs: printable ASCII as itself, any other byte
// as <XX> in upper-case hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orna {

std::string PrintableBytes(const uint8_t* bytes, size_t count);

}  // namespace orna
