// `orna memory`: a dump of the module memory of a slot, once or again and again.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <thread>

#include "cli/json_writer.h"
#include "cli/online_shared.h"
#include "common/c_format.h"
#include "common/c_number.h"
#include "online/memory.h"
#include "res/strings.h"

namespace orna {
namespace {

using namespace online_cli;

// The module memory ends at FFFF: an address is 1 to 4 hex digits, "0x" allowed.
std::optional<uint32_t> ParseMemoryAddress(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string_view digits = *text;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + uint32_t(d);
  }
  return value;
}

// One line of the dump as a JSON row.
void DumpLineJson(cli::JsonWriter& json, uint32_t address, const uint8_t* bytes, size_t count, bool unsure) {
  std::string hex, text;
  for (size_t i = 0; i < count; ++i) {
    AppendHexByte(hex, bytes[i]);
    text += bytes[i] >= 0x20 && bytes[i] <= 0x7E ? char(bytes[i]) : '.';
  }
  json.BeginObject();
  json.Field("address", address);
  json.Field("bytes", hex);
  json.Field("text", text);
  if (unsure) json.Field("checkByteWrong", true);
  json.EndObject();
}

// The local time of day, "14:03:27.250", that a watch's changed lines carry.
std::string ClockTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
#ifdef _WIN32
  ::localtime_s(&local, &seconds);
#else
  ::localtime_r(&seconds, &local);
#endif
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec, int(ms));
  return text;
}

std::string Hex4(uint32_t address) { return FormatC("%04lX", {unsigned(address)}); }

int MemoryCommand(const cli::Arguments& a, cli::CommandIo io) {
  auto port = ParsePortOption(a.Get("port"));
  auto slot = ParseSlotOption(a.Get("slot"));
  auto cpu = ParseCpuOption(a.Get("cpu"));
  auto address = ParseMemoryAddress(a.Get("address"));
  std::optional<uint32_t> pages = uint32_t(1);
  if (auto p = a.Get("pages")) pages = ReadDialogUnsigned(*p);
  if (!port) return cli::UsageError(a, io, "memory needs --port");
  if (!slot && !a.Get("slot")) return cli::UsageError(a, io, "memory needs --slot 0..55");
  if (!slot) return cli::InvalidValue(a, io, "slot", kSlotValues);
  if (!cpu) return cli::InvalidValue(a, io, "cpu", kCpuValues);
  if (!pages || *pages == 0 || *pages > 256) return cli::InvalidValue(a, io, "pages", "1..256");
  if (!a.Get("address")) return cli::UsageError(a, io, "memory needs --address HEX");
  if (!address) return cli::InvalidValue(a, io, "address", "0..FFFF, at most 4 hex digits");
  if (!a.Positionals().empty()) return cli::UsageError(a, io, "unexpected " + a.Positionals()[0]);
  std::optional<uint32_t> watch;
  if (auto w = a.Get("watch")) {
    watch = ReadDialogUnsigned(*w);
    if (!watch || *watch == 0 || *watch > 3600) return cli::InvalidValue(a, io, "watch", "1..3600 seconds");
    if (a.Flag("json")) return cli::UsageError(a, io, "--watch prints lines, not JSON");
  }
  std::optional<uint32_t> count;
  if (auto c = a.Get("count")) {
    count = ReadDialogUnsigned(*c);
    if (!count || *count == 0 || *count > 1000000) return cli::InvalidValue(a, io, "count", "1..1000000");
    if (!watch) return cli::UsageError(a, io, "--count goes with --watch");
  }
  // The same rule as the dialog's address field: an odd address is lowered by one.
  const uint32_t start = *address & ~1u;
  const uint32_t fitting = (kMaxMemoryAddress + 1 - start + kPageBytes - 1) / kPageBytes;
  if (*pages > fitting) {
    io.err << "orna memory: the module memory ends at FFFF; the dump stops there\n";
    pages = fitting;
  }
  TerminalPorts t(a, io);
  const bool json = a.Flag("json");
  cli::JsonWriter writer;
  if (json) {
    writer.BeginDocument();
    writer.Field("slot", *slot);
    writer.Field("address", start);
    writer.ArrayField("rows");
  }
  bool unsureShown = false;
  int status = RunConnected(t, *port, *cpu, [&] {
    std::vector<std::string> shown;
    // Each round reads the pages again from the first; a watch prints only the
    // lines that differ from the round before, each with the time it was read.
    for (uint32_t round = 0;; ++round) {
      const bool again = round > 0;
      const std::string stamp = again ? ClockTime() + "  " : std::string();
      std::vector<std::string> lines;
      for (uint32_t page = 0; page < *pages; ++page) {
        const uint32_t at = start + page * kPageBytes;
        std::optional<MemoryPage> read = ReadMemoryPage(t.ctx, *slot, at);
        if (!read) return cli::kExitFailed;
        const std::vector<uint8_t>& bytes = read->bytes;
        for (size_t offset = 0; offset < bytes.size(); offset += 16) {
          const size_t count = std::min<size_t>(16, bytes.size() - offset);
          const uint32_t lineAddress = at + uint32_t(offset);
          const bool unsure = read->Unsure(offset, count);
          std::string line = DumpLine(lineAddress, bytes.data() + offset, count);
          if (unsure) line += kUnsureLineMark;
          unsureShown = unsureShown || unsure;
          const bool changed = !again || lines.size() >= shown.size() || shown[lines.size()] != line;
          lines.push_back(line);
          if (json)
            DumpLineJson(writer, lineAddress, bytes.data() + offset, count, unsure);
          else if (changed)
            io.out << stamp << line << "\n";
        }
        io.out << std::flush;
        if (!read->stoppedEarly) continue;
        // The module has no data from there on: a page without any is a failure,
        // one that stopped part way is told, and the dump ends with it.
        const uint32_t end = at + uint32_t(bytes.size());
        if (bytes.empty()) {
          io.err << "orna memory: the module gave no data at " << Hex4(end) << "\n";
          return cli::kExitFailed;
        }
        if (!again) io.err << "orna memory: the module has no data from " << Hex4(end) << " on; the dump stops there\n";
        break;
      }
      if (!watch || (count && round == *count)) return cli::kExitDone;
      shown = std::move(lines);
      // Waits in short steps: Ctrl-C ends the watch at once.
      for (uint32_t waited = 0; waited < *watch * 1000 && !t.ctx.CancelRequested(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (t.ctx.CancelRequested()) return cli::kExitCancelled;
    }
  });
  if (json && status == cli::kExitDone) {
    writer.EndArray();
    writer.EndObject();
    io.out << writer.Text() << std::flush;
  }
  // Shown, but not as the memory: the status says the dump cannot be relied on.
  if (unsureShown) {
    io.err << "orna memory: " << LoadString(str::kMemoryCheckByteWrong) << "\n";
    if (status == cli::kExitDone) status = cli::kExitFailed;
  }
  return status;
}

}  // namespace

namespace cli {

extern const Command kMemoryCommand;
const Command kMemoryCommand{
    "memory",
    "dump module memory",
    "--port=PORT --slot=N --address=HEX [OPTIONS]",
    "Dumps the module memory of a slot from an address, 384 bytes a page, as lines of\n"
    "16 bytes. The memory ends at FFFF: a dump that would pass it stops there, its\n"
    "last line included. Where the module has no more data the dump stops and says\n"
    "so; a page without any data fails (exit status 1). The lines that came in a\n"
    "reply whose check byte was wrong are shown marked \"! check byte wrong\" (and\n"
    "\"checkByteWrong\": true in JSON); the exit status is then 1.\n"
    "With --watch the dump is repeated; after the first, only the lines that\n"
    "changed are printed, each after the time of day it was read (14:03:27.250);\n"
    "--count N ends the watch after N repeats (exit status 0).\n" ORNA_CONNECT_NOTE,
    {kPortOption,
     kCpuOption,
     kSlotOption,
     {"address", "HEX", "the first address, 0..FFFF (an odd one is lowered by one)"},
     {"pages", "K", "the number of pages, 1..256 (default 1)"},
     {"watch", "SECONDS",
      "dump again every SECONDS and print the lines that changed,\n"
      "each after the time it was read, until Ctrl-C"},
     {"count", "N", "with --watch: stop after N dumps again (1..1000000)"},
     kJsonOption,
     kTraceOption,
     kTraceFileOption,
     kTraceSecretsOption},
    WithApplication<MemoryCommand>,
};

}  // namespace cli
}  // namespace orna
