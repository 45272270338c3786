#include "online/verify.h"

#include "model/image.h"
#include "online/read.h"

namespace orna {

CompareScope ScopeOfOption(int32_t option) {
  switch (option) {
    case OPTION_PARAMS:
      return CompareScope::PARAMS;
    case OPTION_FRAMES:
      return CompareScope::FRAMES;
    default:
      return CompareScope::ALL;
  }
}

std::optional<ProjectModel> ProjectAsWritten(const ProjectModel& project, MessagePort& messages, Owner owner) {
  const std::optional<ModuleImage> image = BuildImages(project, ImageTarget::MODULE, messages, owner);
  if (!image) return std::nullopt;
  ProjectModel written;
  written.moduleKind = project.moduleKind;
  written.frameArea = project.frameArea;
  if (ParseParaBlock(written, messages, owner, image->para) != BlockTake::TAKEN ||
      ParseFrameBlock(written, messages, owner, image->frame) != BlockTake::TAKEN)
    return std::nullopt;
  return written;
}

std::optional<std::vector<Difference>> VerifyModule(const ProjectModel& project, const TransferChoice& choice,
                                                    OnlineContext& ctx) {
  const CompareScope scope = ScopeOfOption(choice.option);
  // The project's side first: a project that cannot be built is told before the line is used.
  std::optional<ProjectModel> written = ProjectAsWritten(project, ctx.messages, ctx.owner);
  if (!written) return std::nullopt;

  // The module may hold the other kind: that is a difference, not a refusal.
  const ReadOptions options{.kindFromBlock = true};
  ProjectModel module;
  module.moduleKind = project.moduleKind;
  module.frameArea = project.frameArea;
  auto take = [&](BlockWhich which) {
    const std::string area = AreaCode(which, module.frameArea);
    std::optional<ReceivedBlock> block = ReceiveBlock(ctx, module.moduleKind, choice.slot, area, options);
    return block && TakeBlock(module, ctx, area, *block, options) == BlockTake::TAKEN;
  };
  if (scope != CompareScope::FRAMES && !take(PARA_BLOCK)) return std::nullopt;
  if (scope != CompareScope::PARAMS && !take(FRAME_BLOCK)) return std::nullopt;
  return CompareProjects(*written, module, scope);
}

}  // namespace orna
