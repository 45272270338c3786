/*
 * Names one undo step by comparing the project before it with the project after it. ChangeName
 * tests the parts in a fixed order and returns at the first difference, so a step that touched
 * several parts still gets one name. A different number of groups is settled by GroupListChange
 * and a changed frame by GroupChange. Nothing is kept between calls.
 */
#include "app/change_name.h"

#include <cstring>
#include <optional>
#include <type_traits>

#include "common/c_format.h"
#include "res/strings.h"

namespace orna {
namespace {

template <typename T>
bool Same(const T& a, const T& b) {
  // memcmp also compares padding, whose bytes may differ between equal values; the assertion
  // refuses a type that has any.
  static_assert(std::has_unique_object_representations_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The length is capped at 17 bytes, so a name without a terminating zero is not read past that.
std::string Named(int id, const char* name) { return FormatC(LoadString(id), {std::string(name, strnlen(name, 17))}); }

size_t FrameCount(const FrameGroup& group) {
  size_t n = 0;
  for (const auto& frame : group.frames) n += frame.has_value();
  return n;
}

// The first frame slot whose frame is not the same in both.
std::optional<size_t> FirstChangedFrame(const FrameGroup& a, const FrameGroup& b) {
  for (size_t slot = 0; slot < a.frames.size(); ++slot) {
    const auto& x = a.frames[slot];
    const auto& y = b.frames[slot];
    if (x.has_value() != y.has_value() || (x && !Same(*x, *y))) return slot;
  }
  return std::nullopt;
}

std::string GroupChange(const FrameGroup& before, const FrameGroup& after) {
  const size_t was = FrameCount(before), is = FrameCount(after);
  std::optional<size_t> slot = FirstChangedFrame(before, after);
  if (!slot) return Named(str::kChangeEditGroup, after.name);
  // An inserted frame shifts the later ones, so the first changed slot holds it: A, C becoming A,
  // B, C differs first at slot 1, which is B in `after`. A deletion mirrors this in `before`.
  if (is > was && after.frames[*slot]) return Named(str::kChangeAddFrame, after.frames[*slot]->name);
  if (is < was && before.frames[*slot]) return Named(str::kChangeDeleteFrame, before.frames[*slot]->name);
  // The slot differs, so at least one side holds a frame there.
  const auto& frame = after.frames[*slot] ? after.frames[*slot] : before.frames[*slot];
  return Named(str::kChangeEditFrame, frame->name);
}

// The one group added or deleted, found where the two lists first differ.
std::string GroupListChange(const ProjectContent& before, const ProjectContent& after) {
  const auto& shorter = before.groups.size() < after.groups.size() ? before.groups : after.groups;
  const auto& longer = before.groups.size() < after.groups.size() ? after.groups : before.groups;
  size_t at = 0;
  while (at < shorter.size() && std::strncmp(shorter[at].name, longer[at].name, 17) == 0) ++at;
  const bool added = after.groups.size() > before.groups.size();
  // With a difference of exactly one, `at` is at most the last index of `longer`, so the lookup
  // below stays in range.
  if (longer.size() - shorter.size() != 1) return std::string(LoadString(str::kChangeGroups));
  return Named(added ? str::kChangeAddGroup : str::kChangeDeleteGroup, longer[at].name);
}

}  // namespace

std::string ChangeName(const ProjectContent& before, const ProjectContent& after) {
  // Tested first because a change of kind can also drop e-mail data, and the step should be named
  // for its cause.
  if (before.moduleKind != after.moduleKind) return std::string(LoadString(str::kChangeModuleKind));
  if (before.groups.size() != after.groups.size()) return GroupListChange(before, after);
  for (size_t i = 0; i < before.groups.size(); ++i) {
    const FrameGroup& a = before.groups[i];
    const FrameGroup& b = after.groups[i];
    // Compares just the GroupRecord part of the group; if a frame changed as well, the frame gives
    // the name.
    if (!Same<GroupRecord>(a, b) && !FirstChangedFrame(a, b)) return Named(str::kChangeEditGroup, b.name);
    if (FirstChangedFrame(a, b)) return GroupChange(a, b);
  }
  if (!Same(before.basicParams, after.basicParams)) return std::string(LoadString(str::kChangeBasicParams));
  if (!Same(before.emailSettings, after.emailSettings)) return std::string(LoadString(str::kChangeMailSettings));
  for (size_t i = 0; i < before.addressBook.size(); ++i)
    if (!Same(before.addressBook[i], after.addressBook[i])) return std::string(LoadString(str::kChangeAddressBook));
  // The parts named above are equal by now, so a remaining difference is put down to the messages.
  if (!SameContent(before, after)) return std::string(LoadString(str::kChangeMessages));
  return {};
}

}  // namespace orna
