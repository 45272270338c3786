// Frame files for the end-to-end tests and the benchmarks.
#pragma once

#include <string>

#include "common/text_field.h"
#include "model/image.h"
#include "model/project_file.h"
#include "support/project_builders.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

namespace orna::testing {

// A project of `groups` groups of 16 frames (8 receive, 8 send) with `segments`
// CONST segments of 32 bytes each.
inline ProjectModel FilledProject(ModuleKind kind, int groups, int segments) {
  ProjectModel model;
  model.moduleKind = kind;
  model.basicParams.ipAddress[0] = 10;
  model.basicParams.ipAddress[3] = 42;
  model.basicParams.stationNo = 17;
  for (int g = 0; g < groups; ++g) {
    FrameGroup group = MakeGroup("Group" + std::to_string(g), uint16_t(1 + g % 2));
    for (int f = 0; f < kMaxFrames; ++f) {
      FrameDef frame =
          MakeFrame("F" + std::to_string(g) + "_" + std::to_string(f), f < kMaxReceiveFrames ? RECEIVE : SEND);
      SetText(frame.area, "%MB" + std::to_string(100 + f));
      frame.segmentCount = uint16_t(segments);
      for (int s = 0; s < segments; ++s) {
        Segment& seg = frame.segments[s];
        seg.kind = CONST;
        seg.dataFormat = HEX;
        seg.length = kConstDataMax;
        for (int i = 0; i < kConstDataMax; ++i) seg.data[i] = uint8_t(g * 31 + f * 7 + s * 3 + i);
      }
      group.frames[f] = frame;
    }
    model.groups.push_back(group);
  }
  return model;
}

// The largest project whose frame block still fits one block.
inline ProjectModel LargestProject(ModuleKind kind) {
  ProjectModel best = FilledProject(kind, 1, 1);
  for (int groups = 1; groups <= kMaxGroups; ++groups) {
    for (int segments = 1; segments <= kSegments; ++segments) {
      ProjectModel candidate = FilledProject(kind, groups, segments);
      if (BuildFrameBlock(candidate).empty()) return best;
      best = std::move(candidate);
    }
  }
  return best;
}

// A fast module's project that every write refuses: e-mail is in use and its
// RUN=>STOP event names message 2, whose second item is an MX item.
inline ProjectModel UnsendableEventProject() {
  ProjectModel project = FilledProject(VORNA, 1, 1);
  project.emailSettings.useEmail = 1;
  project.emailSettings.eventFlags = 1;  // RUN=>STOP
  project.emailSettings.eventMessage[0] = 2;
  MailItem mx;
  mx.type = ITEM_MX;
  project.mailMessages[2].emplace().items = {MailItem{}, mx};
  return project;
}

// Saves the project as a frame file; true when written.
inline bool SaveAs(ProjectModel model, const std::string& path) {
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;  // cancels, should it be asked
  model.filePath = path;
  return SaveProject(model, FileUi{messages, dialogs, nullptr}, false) == 0;
}

}  // namespace orna::testing
