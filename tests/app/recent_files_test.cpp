/*
 * Checks the order and limit of the recent file list, and its round trip through a settings
 * profile. Save writes the paths as File1, File2 and so on, latest first, and Load rebuilds the
 * list in that order. One test compares the whole text of a real settings file after each Save;
 * another loads from memory, where a value's key is its section and name joined by a slash.
 */
#include "app/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "settings/profile_file.h"
#include "support/memory_profile.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

TEST(RecentFiles, LatestFirstWithoutDuplicatesAndAtMostEight) {
  RecentFiles recent;
  // Nine paths are one too many, so the oldest, 1.ent, drops out.
  for (int i = 1; i <= 9; ++i) recent.Add("/p/" + std::to_string(i) + ".ent");
  EXPECT_EQ(recent.Paths(),
            (Paths{"/p/9.ent", "/p/8.ent", "/p/7.ent", "/p/6.ent", "/p/5.ent", "/p/4.ent", "/p/3.ent", "/p/2.ent"}));
  // The list is full, but a path it already holds takes no new place, so nothing else is pushed
  // out.
  recent.Add("/p/5.ent");  // again: moves to the top
  EXPECT_EQ(recent.Paths().front(), "/p/5.ent");
  EXPECT_EQ(recent.Paths().size(), 8u);
  recent.Add("/p/bad\nname.ent");  // a profile line cannot hold it
  recent.Add("");
  EXPECT_EQ(recent.Paths().front(), "/p/5.ent");
  recent.Remove("/p/5.ent");
  EXPECT_EQ(recent.Paths().front(), "/p/9.ent");
}

TEST(RecentFiles, KeptInASectionOfTheirOwnBesideTheOtherSettings) {
  const fs::path file = fs::path(::testing::TempDir()) / "recent_Orna32.ini";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // profile uses the file. Opening it also empties any file left by an earlier run.
  std::ofstream(file) << "[File]\nFileName=a.ent\n";
  ProfileFile profile(file.string());
  RecentFiles recent;
  recent.Add("/home/me/b.ent");
  recent.Add("/home/me/a.ent");
  ASSERT_TRUE(recent.Save(profile));

  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  EXPECT_EQ(text.str(), "[File]\nFileName=a.ent\n[Recent Files]\nFile1=/home/me/a.ent\nFile2=/home/me/b.ent\n");

  RecentFiles again;
  again.Load(profile);
  EXPECT_EQ(again.Paths(), (Paths{"/home/me/a.ent", "/home/me/b.ent"}));

  // A shorter list leaves nothing of the longer one behind.
  again.Remove("/home/me/a.ent");
  ASSERT_TRUE(again.Save(profile));
  RecentFiles third;
  third.Load(profile);
  EXPECT_EQ(third.Paths(), (Paths{"/home/me/b.ent"}));
  std::stringstream shorter;
  shorter << std::ifstream(file).rdbuf();
  EXPECT_EQ(shorter.str(), "[File]\nFileName=a.ent\n[Recent Files]\nFile1=/home/me/b.ent\n");

  // Cleared, the section keeps no key at all; the other settings stay.
  third.Clear();
  ASSERT_TRUE(third.Save(profile));
  std::stringstream cleared;
  cleared << std::ifstream(file).rdbuf();
  EXPECT_EQ(cleared.str(), "[File]\nFileName=a.ent\n[Recent Files]\n");
  fs::remove(file);
}

TEST(RecentFiles, LoadSkipsGapsAndRepeats) {
  testing::MemoryProfile profile;
  // The missing File2 does not end the load, and File4 repeats File1, which keeps its earlier
  // place.
  profile.values = {
      {"Recent Files/File1", "/a.ent"}, {"Recent Files/File3", "/b.ent"}, {"Recent Files/File4", "/a.ent"}};
  RecentFiles recent;
  recent.Load(profile);
  EXPECT_EQ(recent.Paths(), (Paths{"/a.ent", "/b.ent"}));
}

}  // namespace
}  // namespace orna
