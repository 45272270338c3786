// SHA-256 of a byte string, as the lowercase hex text that manifests carry.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orna {

std::string Sha256Hex(std::span<const uint8_t> bytes);

}  // namespace orna
