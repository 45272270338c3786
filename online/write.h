// Writing the project's module image into the module of a slot (dialog 110, write
// use): the stop request, then the blocks in chunks of at most 60 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/project.h"
#include "online/context.h"

namespace orna {

enum TransferOption : int32_t { OPTION_PARAMS = 1, OPTION_FRAMES = 2, OPTION_ALL = 3 };

// The text of an option's question among a transfer's three; any other value is All.
struct OptionTexts {
  int params, frames, all;
};
inline int OptionTextId(int32_t option, const OptionTexts& texts) {
  return option == OPTION_PARAMS ? texts.params : option == OPTION_FRAMES ? texts.frames : texts.all;
}

// The remembered choice of the write dialog (the read dialog keeps its own).
struct TransferChoice {
  int32_t slot = 0;
  int32_t portType = 232;  // 232 RS-232C, anything else RS-422
  int32_t option = OPTION_PARAMS;
};

inline constexpr size_t kChunkBytes = 60;

// "11" for the parameter block; for the frame block "22" when frameArea is 1, else "44".
std::string AreaCode(int which, int16_t frameArea);

// The body of the stop request ("1", slot, port type) and of one block write chunk.
std::string StopRequestBody(int32_t slot, int32_t portType);
std::string BlockWriteBody(char subCommand, int32_t slot, std::string_view areaCode, bool more, uint8_t sequence,
                           std::span<const uint8_t> chunk);

// "Slot 3": the line under a transfer's confirmation and its "Completed." box.
std::string SlotLine(int32_t slot);

// 'z' '1': stops the module's communication before a write. True when accepted.
bool SendStopRequest(OnlineContext& ctx, int32_t slot, int32_t portType);

// Sends `length` bytes of the block (never more than it holds) with the progress
// window; true on success, false on a failure (reported) or Cancel (silent).
bool WriteBlock(OnlineContext& ctx, int32_t slot, std::string_view areaCode, std::span<const uint8_t> block,
                uint32_t length);

// Writes the project into the module: refuses an option with the parameter block
// while the project's parameters are not its file's (paramsNotFromFile), builds
// the image for the module, asks for the option's confirmation, sends the stop
// request and the block(s) with their "Completed." boxes. DONE when everything chosen was written. Adds the bytes of the
// blocks chosen to `chosenBytes` once the image is built.
[[nodiscard]] OperationResult WriteToModule(const ProjectModel& model, const TransferChoice& choice, OnlineContext& ctx,
                  uint64_t* chosenBytes = nullptr);

}  // namespace orna
