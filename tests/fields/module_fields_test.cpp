/*
 * Checks the texts shown for stored module parameters, including what appears when a value has no
 * list entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "fields/module_fields.h"

namespace orna {
namespace {

struct CodedCase {
  std::string text;
  std::string expected;
};

TEST(ModuleFields, CodedParameterTexts) {
  const CodedCase cases[] = {
      {PlcTypeText(0), "WQ-G"},
      {PlcTypeText(4), "TR-A"},
      {PlcTypeText(5), "5"},  // no list entry: the number, nothing is hidden
      {MediaText(ORNA, 0), "10B-2/5"},
      {MediaText(ORNA, 7), "10B-T"},  // any value but 0 opens as 10B-T
      {MediaText(VORNA, 0), "AUTO"},
      {MediaText(VORNA, 6), "FX/100M/FULL"},
      {MediaText(VORNA, 0xFFFF), "65535"},
      {HsLinkModeText(1), "Basic Mode(200 WORD)"},
      {HsLinkModeText(2), "2"},
      {ModuleKindText(VORNA), "VORNA"},
  };
  for (const CodedCase& c : cases) EXPECT_EQ(c.text, c.expected);
}
TEST(ModuleFields, TheRemoteMediaAreTheFastModulesList) {
  for (int i = 0; i < kVornaMediaCount; ++i) EXPECT_EQ(VornaMediaText(i), MediaEntries(VORNA)[size_t(i)]);
  // Indexes just outside the list, at either end, give an empty text. MediaText differs: for VORNA
  // it falls back to the number, as 65535 shows above.
  EXPECT_EQ(VornaMediaText(kVornaMediaCount), "");
  EXPECT_EQ(VornaMediaText(-1), "");
}

}  // namespace
}  // namespace orna
