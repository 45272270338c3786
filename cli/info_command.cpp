// `orna info`: what a frame file holds, in the texts of the main window, as
// lines or as JSON.
#include <algorithm>
#include <ostream>
#include <sstream>

#include "cli/file_commands.h"
#include "cli/json_names.h"
#include "cli/json_writer.h"
#include "cli/terminal_messages.h"
#include "common/printable_bytes.h"
#include "common/text_field.h"
#include "edit/frame_text.h"
#include "fields/dotted_quad.h"
#include "fields/segment_codec.h"
#include "mail/mail_text.h"
#include "model/image.h"
#include "model/project_file.h"

namespace orna::cli {
namespace {

// The text lines of a multi-line main-window text, without empty lines.
std::vector<std::string> Lines(const std::string& text) {
  // Splits at each line feed. The carriage return is taken off before the test for an empty line,
  // so "A\r\n\r\nB" gives {"A", "B"}: the middle piece is only "\r" and drops out once it is
  // removed.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// What `info` shows of a file, in the order it shows it.
struct InfoView {
  // The view borrows the path and the model, so both must outlive it; RunInfo keeps them until the
  // output is written.
  const std::string& path;
  const ProjectModel& model;
  // The size that OpenProjectInput reported for the file, not one worked out from the model.
  uint64_t frameBlockBytes;

  const char* KindText() const { return model.moduleKind == VORNA ? "VORNA (fast module)" : "ORNA (standard module)"; }
  // By direction over every slot, so that nothing a file holds goes unshown.
  template <typename Each>
  static void Frames(const FrameGroup& group, bool receive, Each each) {
    // An empty slot is skipped, but the callback gets the slot's own index: receive frames in
    // slots 0 and 3 are told as 0 and 3, not 0 and 1. A direction other than RECEIVE counts as
    // send, so one call with true and one with false visit each filled slot exactly once.
    for (int k = 0; k < kFrameSlots; ++k)
      if (group.frames[k] && (group.frames[k]->direction == RECEIVE) == receive) each(k, *group.frames[k]);
  }
  // Empty for an ORNA module. PrintText goes by that emptiness to leave out the blank line before
  // the mail part.
  std::vector<std::string> MailLines() const {
    return model.moduleKind == VORNA ? Lines(FormatMailInfo(model)) : std::vector<std::string>{};
  }
};

void PrintText(std::ostream& stream, const InfoView& v) {
  // Names and texts come from the file: a control byte in them must not reach the
  // terminal, and a byte from 0xA0 is the character the JSON gives it.
  auto out = [&stream](const std::string& line) { stream << TerminalText(line) << "\n"; };
  stream << "File: " << TerminalPath(v.path) << "\n";
  out("Kind: " + std::string(v.KindText()));
  out("Parameter block: " + std::to_string(kParaBlockSize) + " bytes");
  out("Frame block: " + std::to_string(v.frameBlockBytes) + " bytes");
  out("Groups: " + std::to_string(v.model.GroupCount()));
  for (int g = 0; g < v.model.GroupCount(); ++g) {
    const FrameGroup& group = v.model.groups[g];
    out("");
    out("Group " + std::to_string(g + 1) + ": " + GetText(group.name));
    out("  " + FormatAsciiLabel(&group));
    for (bool receive : {true, false}) {
      out(receive ? "  Receive:" : "  Send:");
      InfoView::Frames(group, receive, [&](int slot, const FrameDef& frame) {
        out("    " + FormatFrameListLine(slot, frame));
        out("      " + FormatFrameSummary(frame));
        for (const std::string& line : Lines(FormatSegmentText(frame))) out("      " + line);
      });
    }
  }
  std::vector<std::string> mail = v.MailLines();
  if (!mail.empty()) out("");
  for (const std::string& line : mail) out(line);
}

// A segment as the frame record holds it, in the shape `frame show` gives it.
void SegmentJson(JsonWriter& json, int slot, const Segment& s) {
  json.BeginObject();
  json.Field("slot", slot + 1);
  json.CodedField("kind", SegmentKindName(s.kind), s.kind);
  if (s.kind == CONST) {
    json.CodedField("format", DataFormatName(s.dataFormat), s.dataFormat);
    const size_t length = std::min<size_t>(s.length, kConstDataMax);
    json.Field("length", s.length);
    json.Field("bytes", HexBytes(s.data, length));
    std::string ascii;
    if (s.dataFormat == ASCII && FormatAsciiData(s.data, length, ascii) >= 0) json.Field("text", ascii);
  } else if (s.length == kLengthToEnd) {
    json.Field("open", true);
  } else {
    json.Field("length", s.length);
  }
  json.EndObject();
}

void FrameJson(JsonWriter& json, int slot, const FrameDef& frame) {
  json.BeginObject();
  json.Field("slot", slot);
  json.CodedField("direction", DirectionName(frame.direction), frame.direction);
  json.Field("name", GetText(frame.name));
  const uint16_t length = FrameDataLength(&frame);
  if (length == kLengthToEnd)
    json.Field("open", true);
  else
    json.Field("length", length);
  json.Field("area", GetText(frame.area));
  if (frame.direction == SEND) {
    json.Field("immediateResponse", frame.immediateResponse == 1);
  } else if (TextEmpty(frame.responseFrameName)) {
    json.NullField("responseFrame");
  } else {
    json.Field("responseFrame", GetText(frame.responseFrameName));
  }
  json.ArrayField("segments");
  for (int k = 0; k < kSegments; ++k)
    if (frame.segments[k].kind != SEGMENT_NONE) SegmentJson(json, k, frame.segments[k]);
  json.EndArray();
  json.EndObject();
}

// The fast module's e-mail settings without the password.
void MailJson(JsonWriter& json, const EmailSettings& e) {
  json.ObjectField("mail");
  json.Field("useEmail", e.useEmail == 1);
  json.Field("userName", GetText(e.userName));
  json.Field("mailAddress", GetText(e.mailAddress));
  json.Field("pop3Server", FormatDottedQuad(e.pop3Server));
  json.Field("smtpServer", FormatDottedQuad(e.smtpServer));
  json.Field("userId", GetText(e.userId));
  json.Field("readInterval", e.readInterval);
  json.Field("eventScanTime", e.eventScanTime);
  json.EndObject();
}

std::string JsonText(const InfoView& v) {
  JsonWriter json;
  json.BeginDocument();
  json.Field("file", v.path);
  json.CodedField("kind", KindName(v.model.moduleKind), v.model.moduleKind);
  json.Field("parameterBlockBytes", kParaBlockSize);
  json.Field("frameBlockBytes", v.frameBlockBytes);
  json.ArrayField("groups");
  for (int g = 0; g < v.model.GroupCount(); ++g) {
    const FrameGroup& group = v.model.groups[g];
    json.BeginObject();
    json.Field("number", g + 1);
    json.Field("name", GetText(group.name));
    json.CodedField("asciiConversion", AsciiConversionName(group.asciiConversion), group.asciiConversion);
    json.ArrayField("frames");
    for (bool receive : {true, false})
      InfoView::Frames(group, receive, [&](int slot, const FrameDef& frame) { FrameJson(json, slot, frame); });
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  if (v.model.moduleKind == VORNA) MailJson(json, v.model.emailSettings);
  json.EndObject();
  return json.Text();
}

int RunInfo(const Arguments& a, CommandIo io) {
  if (a.Positionals().size() != 1) return UsageError(a, io, "give one frame file");
  const std::string& path = a.Positionals()[0];
  if (path.empty()) return UsageError(a, io, "the frame file has no name (- for the standard input)");

  ProjectModel model;
  TerminalMessages messages(io.err, Who(a), true, a.Quiet());
  messages.SetSubject(path);
  size_t frameBlockSize = 0;
  // Parameters that are not the file's (a damaged parameter block) are not shown as its.
  if (OpenProjectInput(model, messages, nullptr, path, &frameBlockSize) != 0 || model.modified) return kExitFailed;
  InfoView view{path, model, uint64_t(frameBlockSize)};
  if (a.Flag("json"))
    io.out << JsonText(view);
  else
    PrintText(io.out, view);
  return io.out.flush() ? kExitDone : kExitFailed;
}

}  // namespace

// RunInfo asks for the flag by the name "json", so the option row and that call must change
// together.
const Command kInfoCommand{
    "info",
    "show what a frame file holds",
    "[OPTIONS] FILE.ent",
    "Shows the module kind, the block sizes and every group with its frames and\n"
    "segments as the main window shows them (FILE - reads the standard input).\n"
    "The e-mail password is never shown.\n",
    {{"json", "", "print the same as one JSON object"}},
    RunInfo,
};

}  // namespace orna::cli
