// Reading the module image back from the module of a slot (dialog 110, read use):
// each block in chunks of at most 60 bytes, handed whole to the image parsers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/loader_frames.h"
#include "model/image.h"
#include "model/project.h"
#include "online/context.h"
#include "online/write.h"

namespace orna {

// The fields of an ACK reply to a block read request. `count` is the count field as
// sent; `data` holds the decoded bytes when the reply can carry them (count at most 60).
struct BlockReadChunk {
  uint8_t continuation = 0;
  uint8_t count = 0;
  std::vector<uint8_t> data;
  bool bccMatches = false;
};

// Decodes an ACK reply. nullopt when its count cannot fit the kept bytes (over 60).
std::optional<BlockReadChunk> DecodeBlockReadReply(const LoaderReply& reply);

std::string BlockReadBody(char subCommand, int32_t slot, std::string_view areaCode, uint8_t sequence);

struct ReadOptions {
  // Take the module kind from the block's name (the command line's read without
  // --kind); the project's kind changes only when the block is taken.
  bool kindFromBlock = false;
  // How long each reply is waited for (the scan's --timeout).
  uint32_t replyTimeoutMs = kReplyTimeoutMs;
};

// A block as the module sent it, with the module kind its name gives (or, without
// kindFromBlock, the kind it was read as).
struct ReceivedBlock {
  std::vector<uint8_t> bytes;
  ModuleKind kind = ORNA;
  ModuleKind named = ORNA;  // the kind the block's name gives, whatever the options
};

// Why a read received no block, for a caller that tells it in its own words (the scan).
struct ReceiveFailure {
  enum class Cause {
    LINK,         // `link` says what: no reply, a lost line, a NAK, a reply that is no chunk, a Cancel
    NOT_A_BLOCK,  // the first chunk names no block of either module
    NO_MEMORY,    // there was no room to receive it
  };
  Cause cause = Cause::LINK;
  LinkResult link;
};

// Receives one block with the progress window. nullopt after a reported failure or a
// silent Cancel; `failure`, when given, then says why. `kind` is the project's module kind.
std::optional<ReceivedBlock> ReceiveBlock(OnlineContext& ctx, ModuleKind kind, int32_t slot, std::string_view areaCode,
                                          const ReadOptions& options = {}, ReceiveFailure* failure = nullptr);

// Hands a received block to ParseParaBlock / ParseFrameBlock. On a refusal the
// parser's message is shown and the project stays as it was.
BlockTake TakeBlock(ProjectModel& model, OnlineContext& ctx, std::string_view areaCode, const ReceivedBlock& block,
                    const ReadOptions& options = {});

// Receives one block and takes it. True when it was received whole and taken; false
// after a reported failure or a silent Cancel, with the project as it was.
bool ReadBlock(ProjectModel& model, OnlineContext& ctx, int32_t slot, std::string_view areaCode,
               const ReadOptions& options = {});

// How far a press of the Read button came.
struct ReadOutcome {
  int taken = 0;       // blocks taken into the project
  uint64_t bytes = 0;  // bytes of the blocks received
};

// Reads the option's block(s) from the module into the project: confirmation, then
// the block(s) of the option with their "Completed." boxes; a frame block read sets
// `modified`. DONE when everything chosen was read. A frame block whose name gives
// another module kind than the parameter block's is refused with a box naming both.
OperationResult ReadFromModule(ProjectModel& model, const TransferChoice& choice, OnlineContext& ctx,
                   const ReadOptions& options = {}, ReadOutcome* outcome = nullptr);

// What the editor reads into: a copy of its project made on the window's thread,
// which the operations thread reads into and hands back, so that no operation
// writes the window's project.
ProjectModel ReadScratch(const ProjectModel& project);
// Puts what a read took into the project (the window's thread does, after the
// read): the kind, the basic parameters, the groups and the e-mail data, and
// `modified`. What the window shows selected is the window's to choose.
void ApplyRead(ProjectModel& project, ProjectModel&& read);

}  // namespace orna
