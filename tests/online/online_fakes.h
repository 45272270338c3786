// Ports and projects for the online operation tests.
#pragma once

#include <string>
#include <vector>

#include "common/text_field.h"
#include "link/link_fakes.h"
#include "model/project.h"
#include "online/context.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"

namespace orna::testing {

// Records what the window showed; Cancel is "pressed" as the given rate is shown.
class RecordingProgress : public ProgressWindow {
 public:
  Link* link = nullptr;  // what Cancel cancels
  int cancelAtRate = 0;  // 1-based; 0 never
  std::vector<std::string> captions, rates;
  int opens = 0, closes = 0;

  void Open(Owner, std::string_view caption, std::string_view status) override {
    ++opens;
    captions.push_back(std::string(caption) + "/" + std::string(status));
  }
  void SetRate(std::string_view text) override {
    rates.emplace_back(text);
    if (int(rates.size()) == cancelAtRate && link) link->RequestCancel();
  }
  void Close() override { ++closes; }
};

// A line, a message port and the ports of an online operation, wired together.
struct OnlineRig {
  ScriptedLine line;
  Link link;
  ScriptedMessages messages;
  RecordingProgress progress;
  OnlineContext ctx{messages, nullptr, line.ticks, progress, &link};

  OnlineRig() {
    EXPECT_TRUE(link.Open(ChoosePort("COM1", nullptr), ScriptedConfig(line)));
    progress.link = &link;
  }

  // The bodies of the frames sent (without STX, command, BCC, ETX).
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (size_t i = 0; i < line.writes.size(); ++i) {
      std::string f = line.Frame(i);
      bodies.push_back(f.size() >= 3 ? f.substr(1, f.size() - 3) : f);
    }
    return bodies;
  }
};

// A small project: one group with a receive and a send frame.
inline ProjectModel SampleProject(ModuleKind kind) {
  ProjectModel model;
  model.moduleKind = kind;
  model.basicParams.ipAddress[0] = 192;
  model.basicParams.ipAddress[1] = 168;
  model.basicParams.ipAddress[3] = 7;
  model.basicParams.stationNo = 3;
  FrameDef receive = MakeFrame("Ask", RECEIVE, {ConstSegment({0x41, 0x42, 0x43})});
  SetText(receive.area, "%MB100");
  receive.segmentCount = 1;
  FrameDef send = receive;
  send.direction = SEND;
  SetText(send.name, "Tell");
  send.segments[1].kind = ARRAY;
  send.segments[1].length = 8;
  send.segmentCount = 2;
  model.groups.push_back(MakeGroup("Pumps", 1, {receive, send}));
  return model;
}

// The ACK reply of a block read with these data bytes.
inline std::string BlockReadReply(bool more, const std::vector<uint8_t>& data, char countCase = 'U') {
  std::string s(1, char(ACK));
  s += 'z';
  AppendHexByte(s, more ? 1 : 0);
  s += "00";
  std::string count;
  AppendHexByte(count, uint8_t(data.size()));
  if (countCase == 'l')
    for (char& c : count) c = char(std::tolower(c));
  s += count;
  for (uint8_t b : data) AppendHexByte(s, b);
  AppendHexByte(s, BCC(std::string_view(s).substr(1)));
  s += char(EOT);
  return s;
}

// The replies of a module that sends the block in chunks of the given sizes.
inline void AnswerBlock(ScriptedLine& line, const std::vector<uint8_t>& block, size_t chunk = 60) {
  for (size_t pos = 0; pos < block.size() || pos == 0; pos += chunk) {
    size_t n = std::min(chunk, block.size() - pos);
    line.Answer(BlockReadReply(pos + n < block.size(),
                               std::vector<uint8_t>(block.begin() + long(pos), block.begin() + long(pos + n))));
    if (block.empty()) break;
  }
}

}  // namespace orna::testing
