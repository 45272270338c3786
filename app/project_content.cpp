#include "app/project_content.h"

#include <cstring>
#include <type_traits>

namespace orna {

namespace {

// The records are byte-exact image layouts without padding, so their bytes are
// their value.
template <typename T>
bool SameBytes(const T& a, const T& b) {
  static_assert(std::has_unique_object_representations_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameGroup(const FrameGroup& a, const FrameGroup& b) {
  if (!SameBytes<GroupRecord>(a, b)) return false;
  for (size_t slot = 0; slot < a.frames.size(); ++slot) {
    const auto& x = a.frames[slot];
    const auto& y = b.frames[slot];
    if (x.has_value() != y.has_value() || (x && !SameBytes(*x, *y))) return false;
  }
  return true;
}

bool SameMessage(const std::optional<MailMessage>& a, const std::optional<MailMessage>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (std::memcmp(a->title, b->title, sizeof(a->title)) != 0 || a->items.size() != b->items.size()) return false;
  for (size_t i = 0; i < a->items.size(); ++i)
    if (!SameBytes(a->items[i], b->items[i])) return false;
  return true;
}

}  // namespace

bool SameContent(const ProjectContent& a, const ProjectContent& b) {
  if (a.moduleKind != b.moduleKind || a.groups.size() != b.groups.size()) return false;
  if (!SameBytes(a.basicParams, b.basicParams) || !SameBytes(a.emailSettings, b.emailSettings)) return false;
  for (size_t i = 0; i < a.groups.size(); ++i)
    if (!SameGroup(a.groups[i], b.groups[i])) return false;
  for (size_t i = 0; i < a.addressBook.size(); ++i)
    if (!SameBytes(a.addressBook[i], b.addressBook[i])) return false;
  for (size_t i = 0; i < a.mailMessages.size(); ++i)
    if (!SameMessage(a.mailMessages[i], b.mailMessages[i])) return false;
  return true;
}

}  // namespace orna
