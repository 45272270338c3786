// `orna frame`: the telegram a send frame makes, and which receive frames take
// given or captured telegrams, offline from the frame file.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "cli/command.h"
#include "cli/json_names.h"
#include "cli/json_writer.h"
#include "cli/terminal_messages.h"
#include "common/c_number.h"
#include "common/text_field.h"
#include "edit/name_rule.h"
#include "model/project_file.h"
#include "trial/capture_file.h"
#include "trial/frame_trial.h"
#include "trial/trial_text.h"

namespace orna::cli {
namespace {

constexpr int kTrouble = 2;  // match: not every telegram could be tried

struct Trouble {
  std::string text;
};

// The project, the group and the options both forms share.
struct Setting {
  // Owns the groups that `group` points into, so a Setting must not be copied, nor its groups
  // changed, once Prepare has filled it.
  ProjectModel model;
  // Null until Prepare finds the name; after Prepare returns true it is set.
  const FrameGroup* group = nullptr;
  // Stays as constructed when --memory is not given.
  MemoryImage memory;
  uint8_t fill = 0;
};

// Returns false every time, so a bool function can report and leave in one statement. Show, which
// returns a status, adds ", kExitFailed" after the call.
bool Fail(CommandIo io, const std::string& text) {
  io.err << "orna frame: " << text << "\n";
  return false;
}

// The same about a file, the group or a frame: "orna frame: SUBJECT: reason".
bool Fail(CommandIo io, const std::string& subject, const std::string& reason) {
  return Fail(io, subject + ": " + reason);
}

// A memory image from address 0: the raw bytes, or the rows of `orna memory --json`.
bool ReadMemory(const std::string& path, MemoryImage& memory, CommandIo io) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(io, path, "cannot open");
  std::vector<uint8_t> bytes;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kMaxMemoryImage)
      return Fail(io, path, "larger than " + std::to_string(kMaxMemoryImage >> 20) + " MiB");
  }
  if (in.bad()) return Fail(io, path, "cannot read");
  QJsonParseError error{};
  const QJsonDocument json =
      QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), &error);
  if (error.error == QJsonParseError::NoError && json.isObject() && json.object().value("rows").isArray()) {
    MemoryImage rows;
    for (const QJsonValue& row : json.object().value("rows").toArray()) {
      const double address = row.toObject().value("address").toDouble(-1);
      auto data = ParseHexText(row.toObject().value("bytes").toString().toStdString());
      if (address < 0 || address > 4294967295.0 || !data)
        return Fail(io, path + ": a row is not an address and hex bytes");
      rows.Write(uint64_t(address), *data);
    }
    memory = std::move(rows);
    return true;
  }
  memory = MemoryImage(bytes);
  return true;
}

bool Prepare(const Arguments& a, CommandIo io, Setting& s) {
  const std::string& path = a.Positionals()[1];
  TerminalMessages messages(io.err, Who(a), true, a.Quiet());
  messages.SetSubject(path);
  if (OpenProjectInput(s.model, messages, nullptr, path) != 0) return false;
  const std::string groupName = a.Value("group");
  for (const FrameGroup& g : s.model.groups)
    if (GetText(g.name) == groupName) s.group = &g;
  if (!s.group) return Fail(io, path, "no group " + groupName);
  if (auto fill = a.Get("fill")) {
    auto byte = ParseHexText(*fill);
    if (!byte || byte->size() != 1)
      return Fail(io, "--fill", "invalid value '" + *fill + "' (allowed: one byte in hex, 00..FF)");
    s.fill = byte->front();
  }
  if (auto memory = a.Get("memory"); memory && !ReadMemory(*memory, s.memory, io)) return false;
  return true;
}

// What every segment object begins with: its slot (from 1), offset and kind.
void SegmentHead(JsonWriter& json, const TrialSegment& s) {
  json.BeginObject();
  json.Field("slot", s.slot + 1);
  json.Field("offset", s.offset);
  json.CodedField("kind", SegmentKindName(s.kind), s.kind);
}

// ... and ends with: the PLC memory an ARRAY segment takes or fills.
void SegmentTail(JsonWriter& json, const TrialSegment& s) {
  if (s.address) {
    json.Field("area", AreaText(*s.address));
  }
  json.EndObject();
}

void SegmentJson(JsonWriter& json, const TrialSegment& s, const std::vector<uint8_t>& bytes) {
  SegmentHead(json, s);
  json.Field("bytes", HexText(bytes.data() + s.offset, s.length));
  SegmentTail(json, s);
}

void PrintSend(const FrameDef& frame, const Telegram& t, bool asJson, std::ostream& out) {
  if (asJson) {
    JsonWriter json;
    json.BeginDocument();
    json.Field("frame", GetText(frame.name));
    json.CodedField("direction", DirectionName(frame.direction), frame.direction);
    json.Field("bytes", HexText(t.bytes));
    json.ArrayField("segments");
    for (const TrialSegment& s : t.segments) SegmentJson(json, s, t.bytes);
    json.EndArray();
    json.EndObject();
    out << json.Text();
    return;
  }
  out << "Send frame " << GetText(frame.name) << ", " << t.bytes.size() << " bytes\n" << HexText(t.bytes, " ") << "\n";
  for (const std::string& line : TelegramLines(t)) out << line << "\n";
}

void PrintReceive(const FrameDef& frame, bool asJson, std::ostream& out) {
  const std::string response = GetText(frame.responseFrameName);
  if (asJson) {
    JsonWriter json;
    json.BeginDocument();
    json.Field("frame", GetText(frame.name));
    json.CodedField("direction", DirectionName(frame.direction), frame.direction);
    json.Field("pattern", ReceivePattern(frame));
    json.ArrayField("segments");
    for (const TrialSegment& s : ReceiveLayout(frame)) {
      SegmentHead(json, s);
      if (s.open)
        json.Field("open", true);
      else
        json.Field("length", s.length);
      if (s.kind == CONST) {
        json.Field("bytes", HexText(frame.segments[s.slot].data, s.length));
      }
      SegmentTail(json, s);
    }
    json.EndArray();
    json.Key("response");
    if (response.empty())
      json.Null();
    else
      json.String(response);
    json.EndObject();
    out << json.Text();
    return;
  }
  out << "Receive frame " << GetText(frame.name) << "\n" << ReceivePattern(frame) << "\n";
  for (const std::string& line : PatternLines(frame)) out << line << "\n";
  if (!response.empty()) out << "Immediate response: " << response << "\n";
}

int Show(const Arguments& a, CommandIo io) {
  if (a.Positionals().size() != 2) return UsageError(a, io, "give one frame file");
  if (!a.Get("group") || !a.Get("frame")) return UsageError(a, io, "show needs --group and --frame");
  SendOptions options;
  if (auto length = a.Get("length")) {
    auto n = ReadDialogUnsigned(*length);
    if (!n || *n == 0 || *n > 65535) return InvalidValue(a, io, "length", "1..65535");
    options.totalLength = *n;
  }
  Setting s;
  if (!Prepare(a, io, s)) return kExitFailed;
  options.fill = s.fill;
  const FrameDef* frame = FindFrameByName(*s.group, a.Value("frame"));
  if (!frame) return Fail(io, a.Value("group"), "no frame " + a.Value("frame")), kExitFailed;
  if (frame->direction == SEND) {
    TelegramResult r = BuildTelegram(*frame, s.memory, options);
    if (!r.telegram) return Fail(io, GetText(frame->name) + ": " + r.error), kExitFailed;
    PrintSend(*frame, *r.telegram, a.Flag("json"), io.out);
  } else {
    if (std::string defect = FrameDefect(*frame); !defect.empty())
      return Fail(io, GetText(frame->name) + ": " + defect), kExitFailed;
    PrintReceive(*frame, a.Flag("json"), io.out);
  }
  return io.out.flush() ? kExitDone : kExitFailed;
}

struct Tried {
  std::vector<uint8_t> bytes;
  std::optional<CapturedTelegram> captured;  // where and when a capture's telegram went
};

// "12:03:04.250123 UTC udp 10.0.0.5:5001 -> 10.0.0.9:10000" (the time of day in UTC).
std::string CaptureLine(const CapturedTelegram& c) {
  const auto whole = int64_t(c.time);
  const int64_t micro = int64_t((c.time - double(whole)) * 1e6 + 0.5);
  const int64_t day = ((whole % 86400) + 86400) % 86400;
  char time[40];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d.%06d", int(day / 3600), int(day / 60 % 60), int(day % 60),
                int(micro > 999999 ? 999999 : micro));
  auto end = [](const std::string& address, uint16_t port) {
    return (address.find(':') != std::string::npos ? "[" + address + "]" : address) + ":" + std::to_string(port);
  };
  return std::string(time) + " UTC " + (c.transport == Transport::TCP ? "tcp " : "udp ") +
         end(c.sourceAddress, c.sourcePort) + " -> " + end(c.destinationAddress, c.destinationPort);
}

bool Telegrams(const Arguments& a, CommandIo io, std::vector<Tried>& telegrams) {
  if (auto capture = a.Get("capture")) {
    CaptureFilter filter;
    filter.expression = a.Value("filter");
    if (auto port = a.Get("port")) {
      auto n = ReadDialogUnsigned(*port);
      if (!n || *n == 0 || *n > 65535) return Fail(io, "--port", "invalid value '" + *port + "' (allowed: 1..65535)");
      filter.port = uint16_t(*n);
    }
    CaptureRead read = ReadCaptureFile(*capture, filter);
    if (!read.error.empty()) return Fail(io, *capture + ": " + read.error);
    if (read.truncated && !a.Quiet())
      io.err << "orna frame: " << read.truncated << " packets cut short by the capture left out\n";
    for (CapturedTelegram& t : read.telegrams) {
      std::vector<uint8_t> bytes = std::move(t.bytes);
      telegrams.push_back({std::move(bytes), std::move(t)});
    }
    // Nothing to match is no success: a wrong --port or capture filter looks like this.
    if (telegrams.empty())
      return Fail(io, *capture,
                  std::string("holds no UDP or TCP payload") +
                      (filter.port || !filter.expression.empty() ? " that the filter keeps" : ""));
    return true;
  }
  std::vector<std::string> words = a.Values("hex");
  words.insert(words.end(), a.Positionals().begin() + 2, a.Positionals().end());
  for (const std::string& word : words) {
    auto bytes = ParseHexText(word);
    if (!bytes || bytes->empty()) return Fail(io, "not a telegram in hex: " + word);
    telegrams.push_back({std::move(*bytes), std::nullopt});
  }
  return true;
}

void MatchJson(JsonWriter& json, size_t index, const Tried& t, const FrameGroup& group, const GroupMatch& m) {
  json.BeginObject();
  json.Field("index", index);
  if (t.captured) {
    const CapturedTelegram& c = *t.captured;
    json.Field("packet", c.packet);
    json.Key("time");
    json.Decimal(c.time, 6);
    json.Field("transport", c.transport == Transport::TCP ? "tcp" : "udp");
    json.ObjectField("source");
    json.Field("address", c.sourceAddress);
    json.Field("port", c.sourcePort);
    json.EndObject();
    json.ObjectField("destination");
    json.Field("address", c.destinationAddress);
    json.Field("port", c.destinationPort);
    json.EndObject();
  }
  json.Field("bytes", HexText(t.bytes));
  json.Key("frame");
  if (m.Matched())
    json.String(GetText(group.frames[m.frameSlots.front()]->name));
  else
    json.Null();
  json.Field("ambiguous", m.Ambiguous());
  json.ArrayField("matches");
  for (int slot : m.frameSlots) json.String(GetText(group.frames[slot]->name));
  json.EndArray();
  json.ArrayField("writes");
  for (const MemoryWrite& w : m.match.writes) {
    json.BeginObject();
    json.Key("area");
    if (w.address)
      json.String(AreaText(*w.address));
    else
      json.Null();
    json.Field("bytes", HexText(w.bytes));
    json.EndObject();
  }
  json.EndArray();
  json.Key("response");
  if (!m.response) {
    json.Null();
  } else {
    json.BeginObject();
    json.Field("frame", m.response->frame);
    json.Key("bytes");
    if (m.response->error.empty())
      json.String(HexText(m.response->bytes));
    else
      json.Null();
    if (!m.response->error.empty()) {
      json.Field("error", m.response->error);
    }
    json.EndObject();
  }
  json.EndObject();
}

int Match(const Arguments& a, CommandIo io) {
  if (a.Positionals().size() < 2) return UsageError(a, io, "give one frame file");
  if (!a.Get("group")) return UsageError(a, io, "match needs --group");
  if (a.Get("hex").has_value() == a.Get("capture").has_value())
    return UsageError(a, io, "match needs --hex HEX... or --capture FILE");
  if (a.Get("capture") && a.Positionals().size() > 2) return UsageError(a, io, "unexpected " + a.Positionals()[2]);
  if (a.Get("port") && !a.Get("capture")) return UsageError(a, io, "--port goes with --capture");
  if (a.Get("filter") && !a.Get("capture")) return UsageError(a, io, "--filter goes with --capture");
  Setting s;
  if (!Prepare(a, io, s)) return kTrouble;
  std::vector<Tried> telegrams;
  if (!Telegrams(a, io, telegrams)) return kTrouble;
  if (!a.Quiet())
    for (int k = 0; k < kFrameSlots; ++k)
      if (const auto& f = s.group->frames[k]; f && f->direction == RECEIVE && !FrameDefect(*f).empty())
        io.err << "orna frame: receive frame " << GetText(f->name) << " left out: " << FrameDefect(*f) << "\n";

  const bool asJson = a.Flag("json");
  JsonWriter json;
  json.BeginDocument();
  json.ArrayField("telegrams");
  bool all = true;
  for (size_t i = 0; i < telegrams.size(); ++i) {
    const Tried& t = telegrams[i];
    GroupMatch m = MatchTelegram(*s.group, t.bytes, s.memory, s.fill);
    all = all && m.Matched();
    if (asJson) {
      MatchJson(json, i + 1, t, *s.group, m);
      continue;
    }
    io.out << i + 1;
    if (t.captured) io.out << " (packet " << t.captured->packet << ", " << CaptureLine(*t.captured) << ")";
    io.out << "  " << HexText(t.bytes, " ") << "\n    " << MatchedText(*s.group, m) << "\n";
    for (const std::string& line : MatchDetailLines(m)) io.out << "    " << line << "\n";
  }
  json.EndArray();
  json.EndObject();
  if (asJson) io.out << json.Text();
  if (!io.out.flush()) return kTrouble;
  return all ? kExitDone : kExitFailed;
}

// The form is the first positional, which is why the file is at index 1 in the functions above.
// With no words at all the form is empty and ends in the usage error.
int RunFrame(const Arguments& a, CommandIo io) {
  const std::string form = a.Positionals().empty() ? std::string() : a.Positionals()[0];
  if (form == "show") return Show(a, io);
  if (form == "match") return Match(a, io);
  return UsageError(a, io, "frame needs show or match");
}

}  // namespace

extern const Command kFrameCommand;
const Command kFrameCommand{
    "frame",
    "try frames offline: a send frame's telegram, or match telegrams",
    "show FILE.ent --group=NAME --frame=NAME [--memory=FILE] [--fill=XX] [--length=N] [--json]\n"
    "match FILE.ent --group=NAME (--hex=HEX [HEX...] | --capture=FILE [--port=N] [--filter=EXPR]) [--memory=FILE]\n"
    "      [--fill=XX] [--json]",
    "show: the telegram a send frame makes, a line per segment (offset, kind, bytes);\n"
    "for a receive frame, its pattern (CONST bytes, .. for any byte, * for the rest).\n"
    "match: for each telegram the receive frame of the group that takes it, what its\n"
    "ARRAY segments put into PLC memory and the immediate response. The writes stay\n"
    "in memory for the telegrams after. A capture (pcap or pcapng) gives a telegram\n"
    "per UDP datagram or TCP segment with payload, told with its capture time, its\n"
    "source and its destination.\n"
    "The memory is a raw image of PLC memory from %MB0, or what 'orna memory --json'\n"
    "printed; without it memory reads as zeros.\n",
    {{"group", "NAME", "the group"},
     {"frame", "NAME", "the frame to show"},
     {"memory", "FILE", "PLC memory from address 0 (at most 16 MiB)"},
     {"fill", "XX", "the byte of SKIP segments in a send frame (default 00)"},
     {"length", "N", "the whole telegram, for a send frame that runs to its end"},
     {"hex", "HEX", "a telegram in hex; more by --hex again, commas or arguments", true},
     {"capture", "FILE", "the telegrams of a capture file"},
     {"port", "N", "keep only the capture's traffic from or to this port"},
     {"filter", "EXPR", "keep only the capture's packets that this capture filter\ntakes (\"udp and host 10.0.0.5\")"},
     {"json", "", "print the result as one JSON object"}},
    RunFrame,
    "Exit status: show: 0 done, 1 failed, 2 bad usage. match: 0 every telegram\n"
    "matched a frame, 1 one did not, 2 bad usage or trouble (the reason on standard\n"
    "error).\n",
};

}  // namespace orna::cli
