// The trial's results as the command line prints them and the dialog lists them.
#pragma once

#include <string>
#include <vector>

#include "trial/frame_trial.h"

namespace orna {

// A write's place: "%MB100", or "(no area)" for a frame that names none.
std::string WritePlace(const MemoryWrite& write);

// "  0  CONST  02 53" and so on: a line per segment of a send frame's telegram.
std::vector<std::string> TelegramLines(const Telegram& telegram);

// A line per segment of a receive frame: offset (or "?" behind an open one),
// kind, length and, for ARRAY, where the bytes go.
std::vector<std::string> PatternLines(const FrameDef& frame);

// The frame a telegram matched ("CMD", "CMD (ambiguous: also ANY)") or "no frame".
std::string MatchedText(const FrameGroup& group, const GroupMatch& match);

// The writes ("%MB100 <- 11 22 33 44") and the response ("response ACK: 06 11 22 00 03",
// or "response ACK: <why it could not be built>").
std::vector<std::string> MatchDetailLines(const GroupMatch& match);

}  // namespace orna
