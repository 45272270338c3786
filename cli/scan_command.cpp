// `orna scan`: which slots hold which module, and how each is set up.
#include <unistd.h>

#include <algorithm>
#include <iomanip>
#include <iostream>

#include "cli/json_names.h"
#include "cli/json_writer.h"
#include "cli/online_shared.h"
#include "common/c_number.h"
#include "common/printable_bytes.h"
#include "online/scan.h"

namespace orna {
namespace {

using cli::Arguments;
using cli::CommandIo;
using cli::UsageError;

void PrintTable(std::ostream& out, const ScanResult& result) {
  // Widths that fit the longest texts of each column.
  const int widths[] = {5, 8, 16, 16, 11, 26, 0};
  for (size_t c = 0; c < std::size(kScanColumns); ++c) out << std::left << std::setw(widths[c]) << kScanColumns[c];
  out << "\n";
  for (const SlotScan& scan : result.scanned) {
    std::vector<std::string> row = ScanRowTexts(scan);
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      std::string cell = row[c];
      if (widths[c] > 0 && int(cell.size()) < widths[c])
        cell.resize(size_t(widths[c]), ' ');
      else if (widths[c] > 0)
        cell += ' ';
      line += cell;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << TerminalText(line) << "\n";  // the module's texts may hold any byte
  }
}

std::string PrintJson(const ScanResult& result) {
  cli::JsonWriter json;
  json.BeginDocument();
  json.ArrayField("slots");
  for (const SlotScan& scan : result.scanned) {
    json.BeginObject();
    json.Field("slot", scan.slot);
    json.Field("state", SlotStateName(scan.state));
    if (!scan.module) {
      json.NullField("module");
      json.Field("reason", scan.reason);
    } else {
      const ScannedModule& m = *scan.module;
      json.ObjectField("module");
      json.CodedField("kind", cli::KindName(m.kind), m.kind);
      json.Field("ipAddress", DottedAddress(m.ipAddress));
      json.Field("subnetMask", DottedAddress(m.subnetMask));
      json.Field("stationNo", m.stationNo);
      json.CodedField("hsLinkMode", cli::HsLinkModeName(m.kind, m.hsLinkMode), m.hsLinkMode);
      json.CodedField("media", cli::MediaName(m.kind, m.media), m.media);
      json.EndObject();
    }
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.Text();
}

// The line a slot gets on standard error as soon as it is done.
std::string SlotLine(const SlotScan& scan) {
  const std::vector<std::string> row = ScanRowTexts(scan);
  std::string line = "orna scan: slot " + std::to_string(scan.slot) + ": ";
  if (!scan.module) {
    std::string state = SlotStateName(scan.state);
    std::replace(state.begin(), state.end(), '-', ' ');
    return line + state + ", " + scan.reason;
  }
  return line + row[1] + " " + row[2];
}

int ScanCommand(const Arguments& a, CommandIo io) {
  auto port = online_cli::ParsePortOption(a.Get("port"));
  auto cpu = online_cli::ParseCpuOption(a.Get("cpu"));
  std::optional<SlotRange> range = SlotRange{};
  if (auto s = a.Get("slots")) range = ParseSlotRange(*s);
  ScanOptions options;
  if (auto ms = a.Get("timeout")) {
    std::optional<uint32_t> v = ReadDialogUnsigned(*ms);
    if (!v || *v < 100 || *v > 60000) return cli::InvalidValue(a, io, "timeout", "100..60000 milliseconds");
    options.replyTimeoutMs = *v;
  }
  if (!port) return UsageError(a, io, "scan needs --port");
  if (!cpu) return cli::InvalidValue(a, io, "cpu", online_cli::kCpuValues);
  if (!range) return cli::InvalidValue(a, io, "slots", "N or FIRST-LAST within 0-55");
  if (!a.Positionals().empty()) return UsageError(a, io, "unexpected " + a.Positionals()[0]);
  TerminalPorts t(a, io);
  // A terminal has the progress bar; a pipe or a file gets a line per slot, so that
  // a long scan is seen to go on.
  if (!a.Quiet() && ::isatty(STDERR_FILENO) != 1)
    options.slotDone = [&](const SlotScan& scan) { io.err << SlotLine(scan) << "\n" << std::flush; };
  ScanResult result;
  int status = online_cli::RunConnected(t, *port, *cpu, [&] {
    result = ScanSlots(t.ctx, *range, options);
    if (result.cancelled) return cli::kExitCancelled;
    return result.lineLost ? cli::kExitFailed : cli::kExitDone;
  });
  // A scan cut short by a Cancel lists nothing: a list that ends early would read as
  // the rack. One cut short by a lost line lists every slot, the rest as not scanned.
  if (status != cli::kExitDone && !(status == cli::kExitFailed && result.lineLost)) return status;
  if (a.Flag("json"))
    io.out << PrintJson(result);
  else
    PrintTable(io.out, result);
  return io.out.flush() ? status : cli::kExitFailed;
}

int ScanWithApplication(const Arguments& a, CommandIo io) {
  return online_cli::WithCoreApplication(ScanCommand, a, io);
}

}  // namespace

namespace cli {

extern const Command kScanCommand;
const Command kScanCommand{
    "scan",
    "list the modules in the slots",
    "--port=PORT [--slots=RANGE] [OPTIONS]",
    "Reads the parameter block of each slot and lists the slot, the module kind, its\n"
    "IP address, subnet mask, station number, HS link mode and media. A slot whose\n"
    "read the PLC refused is listed as (empty), one that gave no answer in time as\n"
    "(no answer), one whose reply was not a parameter block as (unreadable), each\n"
    "with the reason; the project files are not touched. When standard error is not\n"
    "a terminal, each slot is told there as soon as it is done.\n"
    "When the line is lost the scan stops and sends nothing more: the slots done are\n"
    "listed, the rest as (not scanned), and the exit status is 1.\n"
    "A slot that does not answer costs the time-out (3000 ms, or --timeout) and then\n"
    "1 s of quiet line before the next slot is asked: some 4 s a slot, nearly 4\n"
    "minutes for all 56 when none answers.\n"
    "Connects to the PLC and disconnects after the work. Ctrl-C cancels the scan and\n"
    "still disconnects (exit status 130, nothing listed); a second Ctrl-C ends the\n"
    "program at once.\n",
    {online_cli::kPortOption,
     online_cli::kCpuOption,
     {"slots", "RANGE", "the slots to scan: N or FIRST-LAST (default 0-55)"},
     {"timeout", "MS", "how long each slot's reply is waited for (default 3000)"},
     {"json", "", "print one JSON object with a list of the slots"},
     online_cli::kTraceOption,
     online_cli::kTraceFileOption,
     online_cli::kTraceSecretsOption},
    ScanWithApplication,
};

}  // namespace cli
}  // namespace orna
