// `orna memory`: a dump of the module memory of a slot, once or again and again.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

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

// What `orna memory` was asked for, once its options passed.
struct MemoryRequest {
  std::string port;
  int32_t slot = 0;
  int16_t cpu = 0;
  uint32_t start = 0;  // even: the same rule as the dialog's address field
  uint32_t pages = 1;
  std::optional<uint32_t> watch;  // seconds between dumps
  std::optional<uint32_t> count;  // dumps again after the first, with a watch
  bool json = false;
};

// The request from the options; on a missing or wrong one, the usage error is told
// and its exit status left in `status`.
std::optional<MemoryRequest> ParseMemoryRequest(const cli::Arguments& a, cli::CommandIo io, int& status) {
  auto port = ParsePortOption(a.Get("port"));
  auto slot = ParseSlotOption(a.Get("slot"));
  auto cpu = ParseCpuOption(a.Get("cpu"));
  auto address = ParseMemoryAddress(a.Get("address"));
  std::optional<uint32_t> pages = uint32_t(1);
  if (auto p = a.Get("pages")) pages = ReadDialogUnsigned(*p);
  auto refuse = [&](int exitStatus) -> std::optional<MemoryRequest> {
    status = exitStatus;
    return std::nullopt;
  };
  if (!port) return refuse(cli::UsageError(a, io, "memory needs --port"));
  if (!slot && !a.Get("slot")) return refuse(cli::UsageError(a, io, "memory needs --slot 0..55"));
  if (!slot) return refuse(cli::InvalidValue(a, io, "slot", kSlotValues));
  if (!cpu) return refuse(cli::InvalidValue(a, io, "cpu", kCpuValues));
  if (!pages || *pages == 0 || *pages > 256) return refuse(cli::InvalidValue(a, io, "pages", "1..256"));
  if (!a.Get("address")) return refuse(cli::UsageError(a, io, "memory needs --address HEX"));
  if (!address) return refuse(cli::InvalidValue(a, io, "address", "0..FFFF, at most 4 hex digits"));
  if (!a.Positionals().empty()) return refuse(cli::UsageError(a, io, "unexpected " + a.Positionals()[0]));
  MemoryRequest request;
  request.port = *port;
  request.slot = *slot;
  request.cpu = *cpu;
  request.start = *address & ~1u;
  request.pages = *pages;
  request.json = a.Flag("json");
  if (auto w = a.Get("watch")) {
    request.watch = ReadDialogUnsigned(*w);
    if (!request.watch || *request.watch == 0 || *request.watch > 3600)
      return refuse(cli::InvalidValue(a, io, "watch", "1..3600 seconds"));
    if (request.json) return refuse(cli::UsageError(a, io, "--watch prints lines, not JSON"));
  }
  if (auto c = a.Get("count")) {
    request.count = ReadDialogUnsigned(*c);
    if (!request.count || *request.count == 0 || *request.count > 1000000)
      return refuse(cli::InvalidValue(a, io, "count", "1..1000000"));
    if (!request.watch) return refuse(cli::UsageError(a, io, "--count goes with --watch"));
  }
  return request;
}

// The dump on a connected line: the pages read again from the first each round; a
// watch prints only the lines that differ from the round before, each with the time
// it was read. JSON rows go to `json` when the request asks for them.
class MemoryDumper {
 public:
  MemoryDumper(TerminalPorts& t, const MemoryRequest& request, cli::CommandIo io, cli::JsonWriter& json)
      : t_(t), request_(request), io_(io), json_(json) {}

  int Run() {
    for (uint32_t round = 0;; ++round) {
      std::vector<std::string> lines;
      if (std::optional<int> failed = Round(round > 0, lines)) return *failed;
      if (!request_.watch || (request_.count && round == *request_.count)) return cli::kExitDone;
      shown_ = std::move(lines);
      // Waits in short steps: Ctrl-C ends the watch at once.
      for (uint32_t waited = 0; waited < *request_.watch * 1000 && !t_.ctx.CancelRequested(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (t_.ctx.CancelRequested()) return cli::kExitCancelled;
    }
  }

  // Whether a line that came with a wrong check byte was shown.
  bool UnsureShown() const { return unsureShown_; }

 private:
  // Every page of one round, its lines appended to `lines`; the exit status when
  // the round failed.
  std::optional<int> Round(bool again, std::vector<std::string>& lines) {
    const std::string stamp = again ? ClockTime() + "  " : std::string();
    for (uint32_t page = 0; page < request_.pages; ++page) {
      const uint32_t at = request_.start + page * kPageBytes;
      std::optional<MemoryPage> read = ReadMemoryPage(t_.ctx, request_.slot, at);
      if (!read) return cli::kExitFailed;
      PrintPage(*read, at, again, stamp, lines);
      io_.out << std::flush;
      if (!read->stoppedEarly) continue;
      // The module has no data from there on: a page without any is a failure,
      // one that stopped part way is told, and the dump ends with it.
      const uint32_t end = at + uint32_t(read->bytes.size());
      if (read->bytes.empty()) {
        io_.err << "orna memory: the module gave no data at " << Hex4(end) << "\n";
        return cli::kExitFailed;
      }
      if (!again) io_.err << "orna memory: the module has no data from " << Hex4(end) << " on; the dump stops there\n";
      break;
    }
    return std::nullopt;
  }

  // The page's lines of 16 bytes: as JSON rows, else printed when they changed.
  void PrintPage(const MemoryPage& read, uint32_t at, bool again, const std::string& stamp,
                 std::vector<std::string>& lines) {
    const std::vector<uint8_t>& bytes = read.bytes;
    for (size_t offset = 0; offset < bytes.size(); offset += 16) {
      const size_t count = std::min<size_t>(16, bytes.size() - offset);
      const uint32_t lineAddress = at + uint32_t(offset);
      const bool unsure = read.Unsure(offset, count);
      std::string line = DumpLine(lineAddress, bytes.data() + offset, count);
      if (unsure) line += kUnsureLineMark;
      unsureShown_ = unsureShown_ || unsure;
      const bool changed = !again || lines.size() >= shown_.size() || shown_[lines.size()] != line;
      lines.push_back(line);
      if (request_.json)
        DumpLineJson(json_, lineAddress, bytes.data() + offset, count, unsure);
      else if (changed)
        io_.out << stamp << line << "\n";
    }
  }

  TerminalPorts& t_;
  const MemoryRequest& request_;
  cli::CommandIo io_;
  cli::JsonWriter& json_;
  std::vector<std::string> shown_;  // the lines of the round before
  bool unsureShown_ = false;
};

int MemoryCommand(const cli::Arguments& a, cli::CommandIo io) {
  int status = cli::kExitDone;
  std::optional<MemoryRequest> request = ParseMemoryRequest(a, io, status);
  if (!request) return status;
  const uint32_t fitting = (kMaxMemoryAddress + 1 - request->start + kPageBytes - 1) / kPageBytes;
  if (request->pages > fitting) {
    io.err << "orna memory: the module memory ends at FFFF; the dump stops there\n";
    request->pages = fitting;
  }
  TerminalPorts t(a, io);
  cli::JsonWriter writer;
  if (request->json) {
    writer.BeginDocument();
    writer.Field("slot", request->slot);
    writer.Field("address", request->start);
    writer.ArrayField("rows");
  }
  MemoryDumper dumper(t, *request, io, writer);
  status = RunConnected(t, request->port, request->cpu, [&] { return dumper.Run(); });
  if (request->json && status == cli::kExitDone) {
    writer.EndArray();
    writer.EndObject();
    io.out << writer.Text() << std::flush;
  }
  // Shown, but not as the memory: the status says the dump cannot be relied on.
  if (dumper.UnsureShown()) {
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
