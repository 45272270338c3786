#include "cli/online_commands.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "cli/command.h"
#include "cli/difference_output.h"
#include "cli/json_writer.h"
#include "cli/online_shared.h"
#include "cli/online_terminal.h"
#include "cli/terminal_messages.h"
#include "common/c_format.h"
#include "common/c_number.h"
#include "link/connection.h"
#include "link/line_priority.h"
#include "link/network_address.h"
#include "link/port_channels.h"
#include "files/file_io.h"
#include "model/project_file.h"
#include "online/memory.h"
#include "online/read.h"
#include "online/remote.h"
#include "online/verify.h"
#include "online/write.h"
#include "settings/editor_settings.h"
#include "settings/profile_file.h"

namespace orna {
namespace {

using cli::Arguments;
using cli::Command;
using cli::CommandIo;
using cli::OptionDef;
using cli::UsageError;

constexpr int kDone = cli::kExitDone, kFailed = cli::kExitFailed, kUsage = cli::kExitUsage,
              kCancelled = cli::kExitCancelled;

// Where a command writes: its results on out, messages and usage errors on err.
using Streams = CommandIo;

constexpr OptionDef kPort = online_cli::kPortOption, kCpu = online_cli::kCpuOption;
// The 55 is typed out in this text, while ParseSlot checks against kSlotCount, so the two must
// change together.
const OptionDef kSlot{"slot", "N", "the module's slot, 0..55"};
const OptionDef kWhat{"what", "WHAT", "params, frames or all"};
constexpr OptionDef kTrace = online_cli::kTraceOption;
const OptionDef kJson{"json", "", "print the result as one JSON object"};

// The paragraph that every command on the line ends its description with.
#define ORNA_CONNECT_NOTE                                                           \
  "Connects to the PLC and disconnects after the work. Ctrl-C cancels what runs\n"  \
  "as the progress window's Cancel does and still disconnects (exit status 130);\n" \
  "a second Ctrl-C ends the program at once.\n"

// No option and a wrong one both give nullopt, so the caller has one error text for the two. The
// range is checked while the value is still unsigned, before the cast.
std::optional<int32_t> ParseSlot(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::optional<uint32_t> v = ReadDialogUnsigned(*text);
  // A text with a space anywhere is refused, whatever number ReadDialogUnsigned finds in it.
  if (!v || *v >= uint32_t(kSlotCount) || text->find(' ') != std::string::npos) return std::nullopt;
  return int32_t(*v);
}

// The words must match exactly, in lower case: "Frames" gives nullopt just as a missing option
// does.
std::optional<int32_t> ParseWhat(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  if (*text == "params") return OPTION_PARAMS;
  if (*text == "frames") return OPTION_FRAMES;
  if (*text == "all") return OPTION_ALL;
  return std::nullopt;
}

// Unlike the slot, a missing option is a valid choice here and means 0, single. So nullopt stands
// only for a wrong word.
std::optional<int16_t> ParseCpu(const std::optional<std::string>& text) {
  if (!text || *text == "single") return int16_t(0);
  if (*text == "a") return int16_t(1);
  if (*text == "b") return int16_t(2);
  return std::nullopt;
}

// A device path is taken from the working folder; a COM name or a network port is left as it is.
std::optional<std::string> ParsePort(const std::optional<std::string>& text) {
  // With /tmp/a as the working folder, "../tty0" becomes "/tmp/a/../tty0" and then "/tmp/tty0".
  // The clean-up works on the text alone, so the device need not exist. If the working folder
  // cannot be found, the text is returned as given.
  if (!text || text->empty()) return std::nullopt;
  if (text->find('/') == std::string::npos || text->front() == '/' || IsNetworkPortName(*text)) return *text;
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(*text, ec);
  return ec ? *text : absolute.lexically_normal().string();
}

// The module memory ends at FFFF: an address is 1 to 4 hex digits, "0x" allowed.
std::optional<uint32_t> ParseMemoryAddress(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string_view digits = *text;
  // The prefix goes only when something follows it: a bare "0x" keeps its x and fails in the digit
  // loop.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  // The length is counted after the prefix, so "0xFFFF" is taken and "00010" is refused. Four
  // digits cannot exceed 0xFFFF, so the loop cannot overflow.
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return std::nullopt;
    // "1F4" runs 1, then 1 * 16 + 15 = 31, then 31 * 16 + 4 = 500.
    value = value * 16 + uint32_t(d);
  }
  return value;
}

using Terminal = TerminalPorts;

// The line, the slot, the part of the image and the CPU that write, verify and read work on.
struct TransferTarget {
  std::string port;
  int32_t slot = 0;
  int32_t what = 0;
  int16_t cpu = 0;

  // Only the slot and the part go on to the transfer; the port and the CPU are used by Connected
  // when it opens the line.
  TransferChoice Choice() const { return TransferChoice{slot, 232, what}; }
};

// The target from the options; on a missing or wrong one, the usage error is told
// and its exit status left in `status`.
std::optional<TransferTarget> ParseTransferTarget(const Arguments& a, Streams io, const std::string& command,
                                                  int& status) {
  // All four are parsed first and then tested in a fixed order, so only the first wrong one is
  // told: with both --port and --slot missing, the message names --port. On success status is left
  // alone.
  auto port = ParsePort(a.Get("port"));
  auto slot = ParseSlot(a.Get("slot"));
  auto what = ParseWhat(a.Get("what"));
  auto cpu = ParseCpu(a.Get("cpu"));
  if (!port)
    status = UsageError(a, io, command + " needs --port");
  else if (!slot)
    status = UsageError(a, io, command + " needs --slot 0..55");
  else if (!what)
    status = UsageError(a, io, command + " needs --what params|frames|all");
  else if (!cpu)
    status = UsageError(a, io, "--cpu is single, a or b");
  else
    return TransferTarget{*port, *slot, *what, *cpu};
  return std::nullopt;
}

// Connects, runs the work, disconnects; the status of the work, also when only
// the disconnect failed after it (a warning says so). A Ctrl-C cancels what runs, connect included, and the
// disconnect follows all the same.
template <typename Work>
int Connected(Terminal& t, const std::string& port, int16_t cpuMode, Work work) {
  // The state owns the link that the guard watches. It is declared before the guard, so it is
  // destroyed after it, and the guard never watches a link that is gone.
  LinkState state;
  state.config = t.line;
  state.portOverride = port;
  state.CpuMode = cpuMode;
  FixedCpuChooser chooser(cpuMode);
  NoLinkMenu menu;
  LinkContext link = LinkOf(state, t.messages, nullptr, SteadyTicks());
  InterruptGuard interrupt;
  interrupt.Watch(state.link);
  // This points into a local of this call, so work that uses t.ctx must run inside Connected and
  // not after it has returned.
  t.ctx.link = &state.link;
  // Tells the user about the Ctrl-C and clears the cancel mark on the link. Without the clearing,
  // the mark would still stand when the disconnect that follows uses the same link.
  auto cancelled = [&] {
    if (!interrupt.Interrupted()) return false;
    t.err << "Cancelled.\n" << std::flush;
    state.link.ClearCancel();
    return true;
  };
  // A connect that fails without a Ctrl-C returns at once, with no disconnect.
  if (Connect(state, link, chooser, menu) != 0) {
    if (!cancelled()) return kFailed;
    // The PLC may have taken the connect request before the Ctrl-C: it is told
    // goodbye, after its reply to the connect is out of the way.
    if (state.link.Open(LinkPortName(state), state.config)) {
      state.link.MarkAbandoned();
      Disconnect(state, link, menu);
    }
    return kCancelled;
  }
  // A Ctrl-C during the work outranks the work's own status, even kDone. The check has to come
  // before Disconnect, because it also clears the cancel mark.
  int status = work();
  if (cancelled()) status = kCancelled;
  // Disconnect stands on the left of the && so that it runs after failed and cancelled work too.
  // With the operands swapped, the PLC would be told goodbye only after work that succeeded.
  if (Disconnect(state, link, menu) != 0 && status == kDone) {
    // The work is done and stays done: only the goodbye to the PLC failed.
    t.err << "orna: warning: the work was done, but the PLC was not disconnected\n" << std::flush;
  }
  return status;
}

// Opens the frame file that goes to the module or is compared with it. A damaged
// parameter block opens with the defaults, which are not the file's: that counts as failed.
bool OpenWholeFrameFile(Terminal& t, ProjectModel& model, const std::string& file) {
  // The file's name is the subject only while the file is opened. It is cleared before returning,
  // so that later messages about the line do not carry it.
  t.messages.SetSubject(file);
  const bool opened = OpenProjectInput(model, t.messages, nullptr, file) == 0 && !model.modified;
  t.messages.SetSubject("");
  return opened;
}

// The options and the frame file are checked before Connected is called, so a bad file ends the
// command with the PLC untouched.
int WriteCommand(const Arguments& a, Streams io) {
  int usage = kUsage;
  const std::optional<TransferTarget> target = ParseTransferTarget(a, io, "write", usage);
  if (!target) return usage;
  if (a.Positionals().size() != 1) return UsageError(a, io, "write needs one frame file");
  Terminal t(io, a.Quiet(), a.Flag("trace"));
  ProjectModel model;
  if (!OpenWholeFrameFile(t, model, a.Positionals()[0])) return kFailed;
  return Connected(t, target->port, target->cpu, [&] {
    // The result is kept first because CloseWriteDialog runs after a failed write as well as a
    // good one.
    int r = WriteToModule(model, target->Choice(), t.ctx);
    CloseWriteDialog(model);
    return r == 0 ? kDone : kFailed;
  });
}

// verify answers as diff(1) does: 0 the module holds the file, 1 it differs, 2 trouble.
constexpr int kSame = 0, kDifferent = 1, kTrouble = 2;

// Maps each outcome to the statuses of diff. The model is what the file holds; VerifyModule reads
// the module and returns where the two differ.
int VerifyCommand(const Arguments& a, Streams io) {
  int usage = kUsage;
  const std::optional<TransferTarget> target = ParseTransferTarget(a, io, "verify", usage);
  if (!target) return usage;
  if (a.Positionals().size() != 1) return UsageError(a, io, "verify needs one frame file");
  const std::string& file = a.Positionals()[0];
  Terminal t(io, a.Quiet(), a.Flag("trace"));
  ProjectModel model;
  if (!OpenWholeFrameFile(t, model, file)) {
    io.err << "orna verify: " << file << ": not compared\n";
    return kTrouble;
  }
  // Two kinds of empty: no value means the comparison did not go through, while an empty list
  // means that the module holds the file.
  std::optional<std::vector<Difference>> differences;
  int status = Connected(t, target->port, target->cpu, [&] {
    differences = VerifyModule(model, target->Choice(), t.ctx);
    return differences ? kDone : kFailed;
  });
  // A cancel keeps its own status, and other failures become 2. The general failure status is 1,
  // which a caller of verify would take for "different".
  if (status == kCancelled) return kCancelled;
  if (status != kDone) return kTrouble;
  // Printed after the disconnect. Output that cannot be written counts as trouble, even when
  // differences were found.
  if (!cli::PrintDifferences(io.out, *differences, a.Flag("json"))) return kTrouble;
  return differences->empty() ? kSame : kDifferent;
}

// Answers each request for a file name as a cancelled dialog would. ReadCommand sets the model's
// path before it saves, so the save has its name without asking.
class NoFileDialogs final : public FileDialogs {
 public:
  bool ChooseSaveFile(Owner, std::string&, std::string&) override { return false; }
  bool ChooseOpenFile(Owner, std::string&, std::string&) override { return false; }
};

// Reads the module into an empty model and saves it. The order is options, output check, line,
// file: the line is used only when the target looks writable, and the file is written only after a
// full read.
int ReadCommand(const Arguments& a, Streams io) {
  int usage = kUsage;
  const std::optional<TransferTarget> target = ParseTransferTarget(a, io, "read", usage);
  if (!target) return usage;
  auto kind = a.Get("kind");
  auto output = a.Get("output");
  if (kind && *kind != "orna" && *kind != "vorna") return UsageError(a, io, "--kind is orna or vorna");
  // A file name without -o is refused rather than taken as the output.
  if (!output || output->empty() || !a.Positionals().empty()) return UsageError(a, io, "read needs -o FILE.ent");
  // A file that cannot be written is told before the line is used, not after the read.
  if (std::string reason; !CheckOutputTarget(*output, reason)) {
    io.err << "orna read: cannot write " << *output << ": " << reason << "\n";
    return kFailed;
  }
  Terminal t(io, a.Quiet(), a.Flag("trace"));
  ProjectModel model;
  ReadOptions options;
  // With --kind the model's kind is set before the read; without it, ReadFromModule is told to
  // take the kind from the block.
  if (kind)
    model.moduleKind = *kind == "vorna" ? VORNA : ORNA;
  else
    options.kindFromBlock = true;
  int status = Connected(t, target->port, target->cpu, [&] {
    return ReadFromModule(model, target->Choice(), t.ctx, options) == 0 ? kDone : kFailed;
  });
  // The file is written only for a read that went through, so a failure never
  // leaves a half project in it.
  if (status != kDone) return status;
  // Set only now, after the read and the disconnect; this is the path that the save uses.
  model.filePath = *output;
  t.messages.SetSubject(*output);
  NoFileDialogs dialogs;
  return SaveProject(model, FileUi{t.messages, dialogs, nullptr}, false) == 0 ? kDone : kFailed;
}

// One line of the dump as a JSON row.
void DumpLineJson(cli::JsonWriter& json, uint32_t address, const uint8_t* bytes, size_t count) {
  // A byte outside 0x20..0x7E becomes a dot, so the text has one character per byte: 41 00 42
  // gives "A.B".
  std::string hex, text;
  for (size_t i = 0; i < count; ++i) {
    AppendHexByte(hex, bytes[i]);
    text += bytes[i] >= 0x20 && bytes[i] <= 0x7E ? char(bytes[i]) : '.';
  }
  json.BeginObject();
  json.Key("address");
  // A JSON number, so it is decimal, unlike the hex in the plain dump: 01F4 is written as 500.
  json.Number(int64_t(address));
  json.Key("bytes");
  json.String(hex);
  json.Key("text");
  json.String(text);
  json.EndObject();
}

// The width pads short addresses with zeros, so 0x1F4 reads 01F4. It is a minimum and does not cut
// a longer value.
std::string Hex4(uint32_t address) { return FormatC("%04lX", {unsigned(address)}); }

// Checks the options, cuts the page count to what the memory holds, then reads page by page inside
// Connected. Plain lines are printed as they are read; JSON is gathered and printed at the end.
int MemoryCommand(const Arguments& a, Streams io) {
  auto port = ParsePort(a.Get("port"));
  auto slot = ParseSlot(a.Get("slot"));
  auto cpu = ParseCpu(a.Get("cpu"));
  auto address = ParseMemoryAddress(a.Get("address"));
  // One page when the option is missing. An unreadable number replaces the 1 with nullopt, which
  // the range check below refuses.
  std::optional<uint32_t> pages = uint32_t(1);
  if (auto p = a.Get("pages")) pages = ReadDialogUnsigned(*p);
  if (!port) return UsageError(a, io, "memory needs --port");
  if (!slot) return UsageError(a, io, "memory needs --slot 0..55");
  if (!cpu) return UsageError(a, io, "--cpu is single, a or b");
  if (!pages || *pages == 0 || *pages > 256) return UsageError(a, io, "--pages is 1..256");
  // The parser gives nullopt for a missing address and for a wrong one, so the raw option is asked
  // again to pick the fitting message.
  if (!a.Get("address")) return UsageError(a, io, "memory needs --address HEX");
  if (!address) return UsageError(a, io, "--address is 0..FFFF (at most 4 hex digits)");
  if (!a.Positionals().empty()) return UsageError(a, io, "unexpected " + a.Positionals()[0]);
  // No value means a single dump.
  std::optional<uint32_t> watch;
  if (auto w = a.Get("watch")) {
    watch = ReadDialogUnsigned(*w);
    // The upper limit also bounds the waiting time: 3600 * 1000 is 3,600,000 milliseconds, well
    // within 32 bits.
    if (!watch || *watch == 0 || *watch > 3600) return UsageError(a, io, "--watch is 1..3600 seconds");
    if (a.Flag("json")) return UsageError(a, io, "--watch prints lines, not JSON");
  }
  // The same rule as the dialog's address field: an odd address is lowered by one.
  const uint32_t start = *address & ~1u;
  // Pages needed to reach the end of memory, rounded up. From FE00 there are 512 bytes left, and
  // (512 + 383) / 384 gives 2 pages. From address 0 it is 171, so --pages 256 passes the option
  // check and is then cut here.
  const uint32_t fitting = (kMaxMemoryAddress + 1 - start + kPageBytes - 1) / kPageBytes;
  if (*pages > fitting) {
    io.err << "orna memory: the module memory ends at FFFF; the dump stops there\n";
    pages = fitting;
  }
  Terminal t(io, a.Quiet(), a.Flag("trace"));
  const bool json = a.Flag("json");
  // Filled during the dump but printed only when the status is kDone, so a failed or cancelled
  // dump leaves no half JSON on the output.
  cli::JsonWriter writer;
  if (json) {
    writer.BeginObject();
    writer.Key("slot");
    writer.Number(*slot);
    writer.Key("rows");
    writer.BeginArray();
  }
  int status = Connected(t, *port, *cpu, [&] {
    // The lines of the round before, which a watch compares with.
    std::vector<std::string> shown;
    // Each round reads the pages again from the first; a watch prints only the
    // lines that differ from the round before.
    for (bool again = false;; again = true) {
      std::vector<std::string> lines;
      for (uint32_t page = 0; page < *pages; ++page) {
        const uint32_t at = start + page * kPageBytes;
        // No value is a failed read and ends the whole dump. A page that is merely short comes
        // back as a value with stoppedEarly set.
        std::optional<MemoryPage> read = ReadMemoryPage(t.ctx, *slot, at);
        if (!read) return kFailed;
        const std::vector<uint8_t>& bytes = read->bytes;
        for (size_t offset = 0; offset < bytes.size(); offset += 16) {
          // A full page of 384 bytes makes 24 lines. A short one ends in a short line: 40 bytes
          // give 16, 16 and 8.
          const size_t count = std::min<size_t>(16, bytes.size() - offset);
          const uint32_t lineAddress = at + uint32_t(offset);
          std::string line = DumpLine(lineAddress, bytes.data() + offset, count);
          // lines.size() is the index of the current line, so this test must come before the push.
          // In the first round each line counts as changed, and so does a line beyond the end of
          // the last round.
          const bool changed = !again || lines.size() >= shown.size() || shown[lines.size()] != line;
          // Unchanged lines are kept as well; leaving them out would shift the indexes that the
          // next round compares by.
          lines.push_back(line);
          if (json)
            DumpLineJson(writer, lineAddress, bytes.data() + offset, count);
          else if (changed)
            io.out << line << "\n";
        }
        // Flushed after each page, so that a dump going into a pipe is seen while it runs.
        io.out << std::flush;
        if (!read->stoppedEarly) continue;
        // The module has no data from there on: a page without any is a failure,
        // one that stopped part way is told, and the dump ends with it.
        const uint32_t end = at + uint32_t(bytes.size());
        // A page at 0100 that gave 40 bytes ends at 0128, which is the address told below. With no
        // bytes at all the end is the page's own start.
        if (bytes.empty()) {
          io.err << "orna memory: the module gave no data at " << Hex4(end) << "\n";
          return kFailed;
        }
        // Told in the first round only; a watch would otherwise repeat it each time.
        if (!again) io.err << "orna memory: the module has no data from " << Hex4(end) << " on; the dump stops there\n";
        // Leaves the page loop only: a watch still waits and starts its next round.
        break;
      }
      if (!watch) return kDone;
      shown = std::move(lines);
      // Waits in short steps: Ctrl-C ends the watch at once.
      for (uint32_t waited = 0; waited < *watch * 1000 && !t.ctx.CancelRequested(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (t.ctx.CancelRequested()) return kCancelled;
    }
  });
  // The reader closes the array and the object in the reverse order of their opening. JSON is
  // refused together with --watch, so the rows come from a single round.
  if (json && status == kDone) {
    writer.EndArray();
    writer.EndObject();
    io.out << writer.Text() << std::flush;
  }
  return status;
}

std::optional<int> ListIndex(const std::string& text, std::string_view (*name)(int), int count,
                             const std::vector<std::string>& aliases = {}) {
  // Takes the name at an index or the alias at the same index, both compared exactly. The alias
  // list may be shorter than the names: {"auto"} covers index 0 only, and the size test guards the
  // rest.
  for (int i = 0; i < count; ++i)
    if (text == name(i) || (i < int(aliases.size()) && text == aliases[size_t(i)])) return i;
  return std::nullopt;
}

// The remote values in one line, as standard error tells them.
std::string DescribeRemoteForm(const RemoteForm& form) {
  // A negative index stands for a module value that matches no known choice, and it must not reach
  // the text function.
  auto choice = [](int index, std::string_view (*text)(int)) {
    return index < 0 ? std::string("(none)") : std::string(text(index));
  };
  return "self " + form.self + ", mother " + form.mother + ", interval " + form.interval + " ms, emergency " +
         choice(form.emergency, EmergencyText) + ", media " + choice(form.media, VornaMediaText);
}

// The fields a remote write was given; the others keep what the module holds.
struct RemoteChanges {
  // An empty optional means that the option was not given. That keeps "leave it alone" apart from
  // a given 0 or a first list entry.
  std::optional<std::string> self, mother, interval;
  std::optional<int> emergency, media;

  // Used twice by a write: on a fresh form for checking the input, and on the form that is sent.
  void ApplyTo(RemoteForm& form) const {
    if (self) form.self = *self;
    if (mother) form.mother = *mother;
    if (interval) form.interval = *interval;
    if (emergency) form.emergency = *emergency;
    if (media) form.media = *media;
  }
};

// Read shows the module's values. Write goes through a read, the given changes and a write, unless
// --defaults skips the read. It does not use Connected: RemoteRead and RemoteWrite get the link
// and the port directly.
int RemoteCommand(const Arguments& a, Streams io) {
  auto port = ParsePort(a.Get("port"));
  if (a.Positionals().size() != 1 || (a.Positionals()[0] != "read" && a.Positionals()[0] != "write"))
    return UsageError(a, io, "remote needs read or write");
  if (!port) return UsageError(a, io, "remote needs --port");
  const bool write = a.Positionals()[0] == "write";
  RemoteForm form;
  RemoteChanges changes;
  if (write) {
    if (a.Flag("json")) return UsageError(a, io, "--json is for remote read");
    changes.self = a.Get("self");
    changes.mother = a.Get("mother");
    changes.interval = a.Get("interval");
    if (auto e = a.Get("emergency")) {
      auto i = ListIndex(*e, EmergencyText, kEmergencyChoices, {"latch", "user", "clear"});
      if (!i) return UsageError(a, io, "--emergency is latch, user or clear");
      changes.emergency = *i;
    }
    if (auto m = a.Get("media")) {
      auto i = ListIndex(*m, VornaMediaText, kVornaMediaCount, {"auto"});
      if (!i) return UsageError(a, io, "unknown --media " + *m);
      changes.media = *i;
    }
  } else {
    // Options that only a write uses are refused instead of being ignored. Flag is asked here for
    // options with a value too.
    for (const char* option : {"self", "mother", "interval", "emergency", "media", "defaults"})
      if (a.Flag(option)) return UsageError(a, io, "remote read takes only --port");
  }
  Terminal t(io, a.Quiet(), a.Flag("trace"));
  LinkState state;
  state.config = t.line;
  state.portOverride = *port;
  Link line;
  // Declared after the link it watches, so it is destroyed first.
  InterruptGuard interrupt;
  interrupt.Watch(line);
  // Unlike the one in Connected, this leaves the cancel mark in place, because each caller returns
  // right after it and the link is not used again.
  auto cancelled = [&] {
    if (!interrupt.Interrupted()) return false;
    t.err << "Cancelled.\n" << std::flush;
    return true;
  };
  if (write) {
    // The given fields are checked before the line is used.
    RemoteForm given;
    // The form starts from its initial values, so the check covers the given fields without any
    // value from the module.
    changes.ApplyTo(given);
    if (CheckRemoteForm(given, t.messages, nullptr) != 0) return kUsage;
    // With --defaults nothing is read, and form keeps its initial values for the fields not given.
    if (!a.Flag("defaults")) {
      // A field not given keeps the module's value: a write of the dialog's defaults
      // in its place could take a fibre module off its network.
      if (RemoteRead(form, state, line, t.messages, nullptr, SteadyTicks()) != 0) {
        if (cancelled()) return kCancelled;
        t.err << "orna remote: the module's values could not be read, so nothing was written "
                 "(--defaults writes the editor's defaults for the fields not given)\n";
        return kFailed;
      }
      t.err << "orna remote: the module holds " << DescribeRemoteForm(form) << "\n";
      // The read value matches none of the choices, so there is no index to write back. A given
      // --emergency replaces it, and then the write may go on.
      if (form.emergency < 0 && !changes.emergency) {
        t.err << "orna remote: the module's emergency data is none of latch, user or clear: give --emergency\n";
        return kUsage;
      }
      if (form.media < 0 && !changes.media) {
        t.err << "orna remote: the module's media is none this program knows: give --media\n";
        return kUsage;
      }
    }
    // Must follow RemoteRead, which fills the form and would overwrite the changes if they were
    // made earlier.
    changes.ApplyTo(form);
    t.err << "orna remote: writing " << DescribeRemoteForm(form) << "\n" << std::flush;
    int r = RemoteWrite(form, state, line, t.messages, nullptr, SteadyTicks());
    if (cancelled()) return kCancelled;
    // Of the results other than 0, only -1 counts as a failed run; the rest end with the usage
    // status.
    return r == 0 ? kDone : r == -1 ? kFailed : kUsage;
  }
  int r = RemoteRead(form, state, line, t.messages, nullptr, SteadyTicks());
  if (cancelled()) return kCancelled;
  if (r != 0) return kFailed;
  auto choice = [](int index, std::string_view (*text)(int)) {
    return index < 0 ? std::string("(none)") : std::string(text(index));
  };
  // All values are written as JSON strings, the numeric ones included: an interval of 200 comes
  // out as "200".
  if (a.Flag("json")) {
    cli::JsonWriter json;
    json.BeginObject();
    for (auto [key, value] : {std::pair<const char*, std::string>{"selfStation", form.self},
                              {"motherStation", form.mother},
                              {"txIntervalMsec", form.interval},
                              {"emergencyData", choice(form.emergency, EmergencyText)},
                              {"media", choice(form.media, VornaMediaText)}}) {
      json.Key(key);
      json.String(value);
    }
    json.EndObject();
    io.out << json.Text();
    return io.out.flush() ? kDone : kFailed;
  }
  io.out << "Self Station: " << form.self << "\nMother Station: " << form.mother
         << "\nTx Interval (msec): " << form.interval
         << "\nEmergency Data: " << (form.emergency < 0 ? "(none)" : EmergencyText(form.emergency))
         << "\nMedia: " << (form.media < 0 ? "(none)" : VornaMediaText(form.media)) << "\n";
  // Output that could not be written makes the command fail although the read went well.
  return io.out.flush() ? kDone : kFailed;
}

// The serial port's notifiers need an application object.
template <int (*Work)(const Arguments&, Streams)>
int WithApplication(const Arguments& a, Streams io) {
  // The handler is a template argument, so each instance is a plain function that fits the handler
  // field of a Command.
  return online_cli::WithCoreApplication(Work, a, io);
}

}  // namespace

// "COM3" means what the editor's Port dialog bound it to; a device path is used as it is.
TerminalPorts::TerminalPorts(cli::CommandIo io, bool quiet, bool trace)
    : err(io.err),
      messages(io.err, true, quiet),
      progress(quiet),
      bindings(std::make_unique<ProfileFile>(DefaultSettingsPath())),
      line(PortLinkConfig(bindings.get(), trace)) {}

// Defaulted here, where profile_file.h is included, so the ProfileFile behind bindings is a
// complete type when it is deleted.
TerminalPorts::~TerminalPorts() = default;

namespace online_cli {

// Gives callers outside this file the same port rules as the commands here.
std::optional<std::string> ParsePortOption(const std::optional<std::string>& text) { return ParsePort(text); }
std::optional<int16_t> ParseCpuOption(const std::optional<std::string>& text) { return ParseCpu(text); }

// Takes a std::function where Connected is a template, so callers need only the declaration and
// get the same cancel and disconnect handling.
int RunConnected(TerminalPorts& t, const std::string& port, int16_t cpuMode, const std::function<int()>& work) {
  return Connected(t, port, cpuMode, work);
}

int WithCoreApplication(int (*work)(const Arguments&, Streams), const Arguments& a, Streams io) {
  // Lives until the work has returned and is then destroyed. It stays empty when an application
  // object already exists, since Qt allows only one at a time.
  std::unique_ptr<QCoreApplication> app;
  // Static because QCoreApplication takes argc by reference and needs argc and argv to stay valid
  // for as long as it lives.
  static int argc = 1;
  static char name[] = "orna";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  PreferPromptWakeUps();
  return work(a, io);
}

}  // namespace online_cli

namespace cli {

// The options shown in the usage line without brackets are enforced by ParseTransferTarget, not by
// this table.
const Command kWriteCommand{
    "write",
    "write a frame file into the module",
    "--port=PORT --slot=N --what=WHAT [OPTIONS] FILE.ent",
    "Writes the parameters, the frames or both of a frame file into the module of a\n"
    "slot.\n" ORNA_CONNECT_NOTE,
    {kPort, kCpu, kSlot, kWhat, kTrace},
    WithApplication<WriteCommand>,
};

// Has no positional argument: the file to write is named by -o, which ReadCommand insists on.
const Command kReadCommand{
    "read",
    "read the module into a frame file",
    "--port=PORT --slot=N --what=WHAT [OPTIONS] -o FILE.ent",
    "Reads the module of a slot into a frame file. The module kind is taken from the\n"
    "block's name unless --kind is given; the file is written only when everything\n"
    "asked for was read.\n" ORNA_CONNECT_NOTE,
    {kPort,
     kCpu,
     kSlot,
     kWhat,
     {"kind", "KIND", "orna or vorna (default: from the block's name)"},
     {"o,output", "FILE.ent", "the frame file to write"},
     kTrace},
    WithApplication<ReadCommand>,
};

// Adds its own exit status text because status 1 means "different" here and not a failure.
const Command kVerifyCommand{
    "verify",
    "compare the module with a frame file",
    "--port=PORT --slot=N --what=WHAT [OPTIONS] FILE.ent",
    "Reads the parameters, the frames or both from the module of a slot and compares\n"
    "them with what a write of the frame file would leave there. Each difference is\n"
    "printed on its own line: where it is (the group's and the frame's names among\n"
    "them), the field as the editor labels it, and the value in the file, then in\n"
    "the module. The e-mail password is never shown. Nothing is written.\n" ORNA_CONNECT_NOTE,
    {kPort, kCpu, kSlot, kWhat, {"json", "", "write the differences as one JSON object"}, kTrace},
    WithApplication<VerifyCommand>,
    "Exit status: 0 the module holds the file, 1 different, 2 trouble (usage, a file\n"
    "that cannot be opened, a failed line), 130 cancelled by Ctrl-C.\n",
};

// The numbers 384, FFFF and 256 are typed out in these texts, while MemoryCommand works with
// kPageBytes, kMaxMemoryAddress and its own page limit; keep them in step.
const Command kMemoryCommand{
    "memory",
    "dump module memory",
    "--port=PORT --slot=N --address=HEX [OPTIONS]",
    "Dumps the module memory of a slot from an address, 384 bytes a page, as lines of\n"
    "16 bytes. The memory ends at FFFF: a dump that would pass it stops there, its\n"
    "last line included. Where the module has no more data the dump stops and says\n"
    "so; a page without any data fails (exit status 1).\n"
    "With --watch the dump is repeated; after the first, only the lines that\n"
    "changed are printed.\n" ORNA_CONNECT_NOTE,
    {kPort,
     kCpu,
     kSlot,
     {"address", "HEX", "the first address, 0..FFFF (an odd one is lowered by one)"},
     {"pages", "K", "the number of pages, 1..256 (default 1)"},
     {"watch", "SECONDS",
      "dump again every SECONDS and print the lines that changed,\n"
      "until Ctrl-C"},
     kJson,
     kTrace},
    WithApplication<MemoryCommand>,
};

// Offers no slot or CPU option, as RemoteCommand reads neither. The defaults listed in the text
// stand for the initial values of RemoteForm, so a change there needs a change here.
const Command kRemoteCommand{
    "remote",
    "read or write the remote parameters",
    "read --port=PORT [OPTIONS]\n"
    "write --port=PORT [--self=N] [--mother=N] [--interval=MS] [--emergency=E] [--media=NAME]\n"
    "      [--defaults]",
    "Reads or writes the remote parameters of the module. A write changes only the\n"
    "fields it is given: it reads the module's values first, writes them back with\n"
    "the given fields changed, and says both on standard error. With --defaults the\n"
    "fields not given take the editor's defaults (0, 0, 200 ms, Clear, AUTO) instead.\n",
    {kPort,
     {"self", "N", "the self station number (write)"},
     {"mother", "N", "the mother station number (write)"},
     {"interval", "MS", "the transmission interval in milliseconds (write)"},
     {"emergency", "E", "latch, user or clear (write)"},
     {"media", "NAME",
      "AUTO, 10M/HALF(AUI), 10M/FULL, 100M/HALF, 100M/FULL,\n"
      "FX/100M/HALF or FX/100M/FULL: the media of the line (write)"},
     {"defaults", "", "write the editor's defaults for the fields not given (write)"},
     {"json", "", "print what remote read gives as one JSON object"},
     kTrace},
    WithApplication<RemoteCommand>,
};

}  // namespace cli

}  // namespace orna
