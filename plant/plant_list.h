// The plant list: one module a row of a CSV file as a spreadsheet saves it (UTF-8
// with or without a byte order mark, comma or semicolon, quoted fields, CRLF or
// LF), with a header row naming the columns. Every fault found names the row (as
// the spreadsheet numbers it, the header being row 1) and the column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orna {

// The largest list read, and the most of each kind a list may hold: bounds on what
// a file, whatever it holds, can make the parser keep.
inline constexpr size_t kMaxPlantListBytes = 4 * 1024 * 1024;
inline constexpr size_t kMaxPlantFieldBytes = 4096;
inline constexpr size_t kMaxPlantColumns = 64;
inline constexpr size_t kMaxPlantModules = 5000;
// The faults kept; past these, only their count.
inline constexpr size_t kMaxPlantListErrors = 200;

struct PlantModule {
  int row = 0;  // the spreadsheet's row number
  std::string name;
  std::string port;     // as written (COMn, a device path, tcp://, rfc2217://)
  int16_t cpu = 0;      // 0 single, 1 CPU-A, 2 CPU-B
  int slot = 0;         // 0..55
  std::string project;  // as written, relative to the list's folder
  std::string line;
  std::string notes;
  // The other columns of the row, by header, in the order of the file.
  std::vector<std::pair<std::string, std::string>> other;
};

struct PlantListError {
  int row = 0;
  std::string column;  // the header's name; empty when the fault is the row's or the file's
  std::string message;
};

struct PlantList {
  std::vector<std::string> columns;  // the header row as written
  std::vector<PlantModule> modules;  // in the order of the file
};

struct PlantListParse {
  PlantList list;
  std::vector<PlantListError> errors;  // at most kMaxPlantListErrors
  size_t moreErrors = 0;               // the faults found past those
  bool Ok() const { return errors.empty(); }
};

// Reads the list from the bytes of the file. The modules of rows with a fault are
// left out of the list; the errors say why.
PlantListParse ParsePlantList(std::string_view text);

// "row 4, column slot: ..." (or "row 4: ..." for a fault of the whole row).
std::string FormatPlantListError(const PlantListError& error);

// What identifies the line a port names: COM names without regard to case, network
// servers by host and port whatever the protocol, device paths as written.
std::string PortKey(std::string_view port);

// "single", "a", "b".
std::string_view CpuName(int16_t cpu);

}  // namespace orna
