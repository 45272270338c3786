#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/image.h"
#include "model/project_file.h"
#include "support/model_fixtures.h"
#include "support/ordinary_user.h"
#include "support/project_builders.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "res/strings.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::FixChecksum;
using testing::FullProject;
using testing::Get16;
using testing::Get32;
using testing::Put16;
using testing::Put32;
using testing::ScriptedFileDialogs;
using testing::ScriptedMessages;

// A file that cannot be opened gives an empty vector, not an error, so a missing file shows up as
// a failed comparison with the expected bytes.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. An empty vector still creates the file, with length 0, which
// the "Empty" damage case relies on.
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ProjectFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs apart. In a parameterized test the name
    // contains a slash, as in "AnswersDecide/Yes", so the folder has two levels and
    // create_directories has to make both.
    dir_ = fs::temp_directory_path() / ("orna_project_file_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // A test may end with the folder still read-only; without the write permission its entries
    // could not be removed.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  FileUi Ui() { return FileUi{messages_, dialogs_, nullptr}; }
  std::vector<std::string> DirEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  ScriptedMessages messages_;
  ScriptedFileDialogs dialogs_;
};

class RoundTrip : public ProjectFile, public ::testing::WithParamInterface<ModuleKind> {};

TEST_P(RoundTrip, SavedAndOpenedGivesTheSameProject) {
  ModuleKind kind = GetParam();
  ProjectModel m = FullProject(kind);
  m.modified = true;
  dialogs_.savePaths = {Path("full.ent")};
  ASSERT_EQ(SaveProject(m, Ui(), false), 0);
  EXPECT_EQ(dialogs_.saveCalls, 1);  // a new project always asks for the file
  EXPECT_FALSE(m.modified);
  EXPECT_EQ(m.fileName, "full.ent");
  std::vector<uint8_t> file = ReadAll(Path("full.ent"));
  EXPECT_EQ(file, FileBytes(FullProject(kind)));

  ProjectModel back;
  back.moduleKind = kind == VORNA ? ORNA : VORNA;  // the file decides the kind
  back.modified = false;
  dialogs_.openPaths = {Path("full.ent")};
  ASSERT_EQ(OpenProject(back, Ui(), false), 0);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(back.moduleKind, kind);
  EXPECT_EQ(back.filePath, Path("full.ent"));
  EXPECT_EQ(back.fileName, "full.ent");
  EXPECT_FALSE(back.modified);
  ASSERT_EQ(back.GroupCount(), 3);
  EXPECT_EQ(GetText(back.groups[1].name), "BETA");  // the file's order
  const FrameDef& r0 = *back.groups[0].frames[0];
  EXPECT_EQ(GetText(r0.responseFrameName), "S0");
  EXPECT_EQ(r0.responseFrameOffset, back.groups[0].frameOffsets[2]);
  EXPECT_EQ(r0.segments[3].kind, SKIP);
  EXPECT_EQ(r0.segments[3].length, 0xFFFF);
  EXPECT_EQ(back.groups[0].frames[1]->segments[0].dataFormat, ASCII);
  EXPECT_EQ(std::memcmp(&back.basicParams, &m.basicParams, sizeof(BasicParams)), 0);
  if (kind == VORNA) {
    EXPECT_EQ(std::memcmp(&back.emailSettings, &m.emailSettings, sizeof(EmailSettings)), 0);
    EXPECT_EQ(std::memcmp(&back.addressBook[5], &m.addressBook[5], sizeof(AddressEntry)), 0);
    ASSERT_TRUE(back.mailMessages[0]);
    EXPECT_EQ(back.mailMessages[0]->items.size(), 3u);
    EXPECT_EQ(GetText(back.mailMessages[0]->items[1].text), "20");
    ASSERT_TRUE(back.mailMessages[127]);
    EXPECT_TRUE(back.mailMessages[127]->items.empty());
    EXPECT_FALSE(back.mailMessages[1]);
  }
  // Saved again, byte for byte the file it came from.
  ASSERT_EQ(SaveProject(back, Ui(), false), 0);
  EXPECT_EQ(ReadAll(Path("full.ent")), file);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoundTrip, ::testing::Values(ORNA, VORNA));

TEST_F(ProjectFile, AFileWithThePasswordIsTheUsersAloneOrTheUserIsWarned) {
  // A new file with a password gets 0600, whatever the umask would allow. An existing file keeps
  // its mode, so 0640 stays group-readable and the user is warned, while 0600 needs no warning.
  struct Case {
    const char* name;
    const char* password;
    int existingMode;  // -1: a new file
    unsigned mode;
    bool warned;
  } cases[] = {
      {"new.ent", "secret", -1, 0600, false},
      {"kept.ent", "secret", 0640, 0640, true},
      {"private.ent", "secret", 0600, 0600, false},
      {"plain.ent", "", -1, 0644, false},  // no password: the umask's mode
  };
  // With the umask fixed at 022 a plain new file gets 0666 less 022, that is 0644, on any machine.
  // It belongs to the whole process and is therefore put back at the end.
  mode_t saved = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectModel m = FullProject(VORNA);
    SetText(m.emailSettings.password, c.password);
    m.filePath = Path(c.name);
    if (c.existingMode >= 0) {
      WriteAll(m.filePath, {1, 2, 3});
      ::chmod(m.filePath.c_str(), mode_t(c.existingMode));
    }
    messages_.Clear();
    ASSERT_EQ(SaveProject(m, Ui(), false), 0);
    struct stat st;
    ASSERT_EQ(::stat(m.filePath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.mode);
    ASSERT_EQ(messages_.shown.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(messages_.shown[0].text, "The file [" + m.filePath +
                                             "] holds the e-mail password, and other users may read it "
                                             "(chmod go-r keeps it to you).");
      EXPECT_EQ(messages_.shown[0].style, BoxStyle::WARNING_OK);
    }
  }
  ::umask(saved);
}

TEST_F(ProjectFile, EmptyProjectsMakeTheSmallestFiles) {
  ProjectModel orna, vorna;
  vorna.moduleKind = VORNA;
  orna.filePath = Path("orna.ent");
  vorna.filePath = Path("vorna.ent");
  ASSERT_EQ(SaveProject(orna, Ui(), false), 0);
  ASSERT_EQ(SaveProject(vorna, Ui(), false), 0);
  EXPECT_EQ(dialogs_.saveCalls, 0);
  // The parameter block takes 72 bytes in both kinds, so an empty frame block is 120 bytes for
  // ORNA and 1424 for VORNA.
  EXPECT_EQ(fs::file_size(Path("orna.ent")), 192u);
  EXPECT_EQ(fs::file_size(Path("vorna.ent")), 1496u);
}

struct FileDamage {
  const char* name;
  ModuleKind kind;
  // A plain function pointer is enough because the lambdas in the table capture nothing. The kind
  // is passed along since the two kinds store their numbers in different byte order.
  void (*spoil)(std::vector<uint8_t>&, ModuleKind);
  int textId;
};
// Googletest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would list the raw bytes of the struct.
void PrintTo(const FileDamage& d, std::ostream* os) { *os << d.name; }

// Offsets into the frame block, which starts at 72 in the file.
constexpr size_t F = 72;
// The low 16 bits of the entry are a position counted from the start of the frame block, hence the
// F added to get a place in the file. The entry at F + 636 lies beyond an empty ORNA frame block,
// so this is for VORNA images.
size_t MessageAt(const std::vector<uint8_t>& b, ModuleKind k) { return F + (Get32(b, F + 636, k) & 0xFFFF); }

const FileDamage kFileDamages[] = {
    {"OtherMagic", ORNA, [](std::vector<uint8_t>& b, ModuleKind) { std::memcpy(b.data(), "KVTR ORNA FRAME", 16); },
     str::kInvalidFile},
    {"Version21", VORNA, [](std::vector<uint8_t>& b, ModuleKind) { b[21] = 1; }, str::kDifferentFileVersion},
    {"FrameChecksum", ORNA, [](std::vector<uint8_t>& b, ModuleKind) { b[b.size() - 3] ^= 4; }, str::kFrameChecksumError},
    {"FrameChecksumVorna", VORNA, [](std::vector<uint8_t>& b, ModuleKind) { b[F + 1200] ^= 4; }, str::kFrameChecksumError},
    {"TruncatedByOneByte", VORNA, [](std::vector<uint8_t>& b, ModuleKind) { b.pop_back(); }, str::kInvalidFile},
    {"TruncatedInTheParaBlock", ORNA, [](std::vector<uint8_t>& b, ModuleKind) { b.resize(50); }, str::kInvalidFile},
    {"ShorterThanTheMagic", ORNA, [](std::vector<uint8_t>& b, ModuleKind) { b.resize(10); }, str::kInvalidFile},
    {"Empty", ORNA, [](std::vector<uint8_t>& b, ModuleKind) { b.clear(); }, str::kInvalidFile},
    {"ParaSize71", ORNA,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put16(b, 34, 71, k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile},
    {"FrameSizeLies", VORNA,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put16(b, F + 34, uint16_t(Get16(b, F + 34, k) - 40), k);
       b.resize(b.size() - 40);
     },
     str::kFrameChecksumError},
    {"FrameBlockOfTheOtherKind", ORNA, [](std::vector<uint8_t>& b, ModuleKind) { std::memcpy(&b[F + 15], " 32", 3); },
     str::kInvalidFile},
    {"GroupCount21", ORNA,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put16(b, F + 36, 21, k);
       FixChecksum(b, F, k);
     },
     str::kInvalidFile},
    {"GroupPositionOutOfRange", VORNA,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put32(b, F + 44, 0x0009FFFF, k);
       FixChecksum(b, F, k);
     },
     str::kInvalidFile},
    {"ItemCount129", VORNA,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put16(b, MessageAt(b, k) + 82, 129, k);
       FixChecksum(b, F, k);
     },
     str::kInvalidFile},
};

class DamagedFile : public ProjectFile, public ::testing::WithParamInterface<FileDamage> {};

TEST_P(DamagedFile, IsNotOpenedAndTheProjectStaysAsItWas) {
  const FileDamage& d = GetParam();
  std::vector<uint8_t> file = FileBytes(FullProject(d.kind));
  d.spoil(file, d.kind);
  WriteAll(Path("damaged.ent"), file);

  ProjectModel m = FullProject(d.kind == VORNA ? ORNA : VORNA);
  SetText(m.groups[0].name, "KEEP");
  m.filePath = Path("keep.ent");
  m.fileName = "keep.ent";
  m.modified = true;
  std::vector<uint8_t> before = FileBytes(m);
  EXPECT_EQ(OpenProjectFile(m, messages_, nullptr, Path("damaged.ent")), -1);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].textId, d.textId);
  EXPECT_EQ(messages_.shown[0].captionId, str::kOrnaEditor);
  EXPECT_EQ(messages_.shown[0].style, BoxStyle::ERROR_OK);
  EXPECT_EQ(m.moduleKind, d.kind == VORNA ? ORNA : VORNA);
  EXPECT_EQ(m.fileName, "keep.ent");
  EXPECT_EQ(m.filePath, Path("keep.ent"));
  EXPECT_TRUE(m.modified);
  EXPECT_EQ(FileBytes(m), before);
}

// Googletest allows letters, digits and underscores in these names and no two alike, so the name
// fields in the table must keep to that.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, ::testing::ValuesIn(kFileDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged parameter block costs the parameters only: the message, then the
// frames of the file under its name, the parameters as they were and the project
// modified, so that the user decides whether to save.
struct ParaDamage {
  const char* name;
  ModuleKind kind;
  void (*spoil)(std::vector<uint8_t>&, ModuleKind);
};
void PrintTo(const ParaDamage& d, std::ostream* os) { *os << d.name; }

// The checksum is the two bytes at 32. ORNA stores the low byte first, so its high byte is at 33;
// VORNA stores the high byte first, at 32. Offset 71 is the last byte of the block, which shows
// that the sum reaches to its end.
const ParaDamage kParaDamages[] = {
    {"PayloadByte", ORNA, [](std::vector<uint8_t>& b, ModuleKind) { b[40] ^= 1; }},
    {"PayloadByteVorna", VORNA, [](std::vector<uint8_t>& b, ModuleKind) { b[71] ^= 1; }},
    // The sum fits a byte: a stored value with a high byte never matches.
    {"ChecksumHighByte", ORNA, [](std::vector<uint8_t>& b, ModuleKind) { b[33] = 1; }},
    {"ChecksumHighByteVorna", VORNA, [](std::vector<uint8_t>& b, ModuleKind) { b[32] = 1; }},
};

class DamagedParameters : public ProjectFile, public ::testing::WithParamInterface<ParaDamage> {};

TEST_P(DamagedParameters, ShowTheMessageAndTheFramesOpen) {
  const ParaDamage& d = GetParam();
  ProjectModel source = FullProject(d.kind);
  std::vector<uint8_t> file = FileBytes(source);
  d.spoil(file, d.kind);
  WriteAll(Path("p.ent"), file);

  ProjectModel m;  // the defaults, as at start or after New
  m.moduleKind = d.kind == VORNA ? ORNA : VORNA;
  BasicParams before = m.basicParams;
  m.filePath = Path("p.ent");
  m.fileName = "p.ent";
  ASSERT_EQ(OpenProject(m, Ui(), true), 0);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "File[Para] CheckSum Error!");
  EXPECT_EQ(messages_.shown[0].caption, "Orna Editor");
  EXPECT_EQ(messages_.shown[0].style, BoxStyle::ERROR_OK);
  EXPECT_EQ(std::memcmp(&m.basicParams, &before, sizeof before), 0);
  EXPECT_TRUE(m.modified);
  EXPECT_EQ(m.moduleKind, d.kind);
  EXPECT_EQ(m.fileName, "p.ent");
  // The frame block is the file's, byte for byte.
  std::vector<uint8_t> frames = FileBytes(m);
  EXPECT_EQ(std::vector<uint8_t>(frames.begin() + F, frames.end()), std::vector<uint8_t>(file.begin() + F, file.end()));
  // Until another project comes (a sound file's open, or New) or a save puts the
  // parameters shown into the file.
  EXPECT_TRUE(m.paramsNotFromFile);
  WriteAll(Path("sound.ent"), FileBytes(source));
  ASSERT_EQ(OpenProjectFile(m, messages_, nullptr, Path("sound.ent")), 0);
  EXPECT_FALSE(m.paramsNotFromFile);
  ASSERT_EQ(OpenProjectFile(m, messages_, nullptr, Path("p.ent")), 0);
  ASSERT_TRUE(m.paramsNotFromFile);
  m.modified = false;
  ASSERT_EQ(NewProject(m, Ui()), 0);
  EXPECT_FALSE(m.paramsNotFromFile);
  ASSERT_EQ(OpenProjectFile(m, messages_, nullptr, Path("p.ent")), 0);
  ASSERT_TRUE(m.paramsNotFromFile);
  ASSERT_EQ(SaveProject(m, Ui(), false), 0);
  EXPECT_FALSE(m.paramsNotFromFile);
  const size_t boxes = messages_.shown.size();
  ASSERT_EQ(OpenProjectFile(m, messages_, nullptr, Path("p.ent")), 0);
  EXPECT_FALSE(m.paramsNotFromFile) << "the saved file's parameter block is sound";
  EXPECT_EQ(messages_.shown.size(), boxes);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedParameters, ::testing::ValuesIn(kParaDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFile, BytesAfterTheTwoBlocksAreIgnored) {
  for (ModuleKind kind : {ORNA, VORNA}) {
    std::vector<uint8_t> file = FileBytes(FullProject(kind));
    std::vector<uint8_t> longer = file;
    // The four extra bytes are not carried along: the opened project yields the image without
    // them, and it does not count as modified.
    longer.insert(longer.end(), {0x4B, 0x56, 0x00, 0xFF});
    WriteAll(Path("long.ent"), longer);
    ProjectModel m;
    messages_.Clear();
    ASSERT_EQ(OpenProjectFile(m, messages_, nullptr, Path("long.ent")), 0);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_FALSE(m.modified);
    EXPECT_EQ(FileBytes(m), file);
  }
}

TEST_F(ProjectFile, AFileThatCannotBeReadIsNamed) {
  ProjectModel m = FullProject(ORNA);
  // A FIFO is refused at once, with nobody writing to it.
  ASSERT_EQ(::mkfifo(Path("fifo.ent").c_str(), 0644), 0);
  // The first two reasons are the system's texts for ENOENT and EISDIR; the third is the program's
  // own, since a FIFO gives no error by itself. An ordinary open for reading would wait there for
  // a writer.
  const std::pair<std::string, std::string> cases[] = {{Path("missing.ent"), "No such file or directory"},
                                                       {dir_.string(), "Is a directory"},
                                                       {Path("fifo.ent"), "not a regular file"}};
  for (const auto& [path, reason] : cases) {
    messages_.Clear();
    EXPECT_EQ(OpenProjectFile(m, messages_, nullptr, path), -1);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "[" + path + "] Can't Open File! (" + reason + ")");
    EXPECT_EQ(messages_.shown[0].caption, "Open File");
    EXPECT_EQ(messages_.shown[0].style, BoxStyle::ERROR_OK);
  }
  EXPECT_EQ(m.GroupCount(), 3);
}

TEST_F(ProjectFile, OpenAsksFirstAndReopenDoesNot) {
  ProjectModel source = FullProject(VORNA);
  source.filePath = Path("v.ent");
  ASSERT_EQ(SaveProject(source, Ui(), false), 0);

  ProjectModel m = FullProject(ORNA);
  m.modified = true;
  messages_.answers = {BUTTON_CANCEL};
  EXPECT_EQ(OpenProject(m, Ui(), false), -1);  // Cancel at the prompt
  EXPECT_EQ(dialogs_.openCalls, 0);
  EXPECT_TRUE(m.modified);

  // No path is scripted, so the open dialog answers Cancel. The changes were given up at the
  // prompt before that, which is why the project ends up unmodified although nothing was opened.
  messages_.answers = {BUTTON_NO};
  EXPECT_EQ(OpenProject(m, Ui(), false), -1);  // then Cancel in the open dialog
  EXPECT_EQ(dialogs_.openCalls, 1);
  EXPECT_EQ(m.moduleKind, ORNA);
  EXPECT_FALSE(m.modified);  // No has discarded the changes

  ProjectModel reopened;
  reopened.filePath = Path("v.ent");
  reopened.fileName = "v.ent";
  messages_.Clear();
  ASSERT_EQ(OpenProject(reopened, Ui(), true), 0);
  EXPECT_EQ(dialogs_.openCalls, 1);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(reopened.moduleKind, VORNA);
  EXPECT_EQ(reopened.GroupCount(), 3);
}

struct PromptCase {
  const char* name;
  int answer;
  bool haveFile;  // a path to save to, or the save dialog answers Cancel
  // 0 lets the caller go on and -1 stops it. No gives 0 and clears the modified flag without
  // writing; Yes gives 0 once the save has succeeded, so a cancelled save dialog turns Yes into -1
  // and the project stays modified.
  int result;
  bool modifiedAfter;
  bool saved;
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class SavePrompt : public ProjectFile, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(SavePrompt, AnswersDecide) {
  const PromptCase& c = GetParam();
  ProjectModel m = FullProject(ORNA);
  m.modified = true;
  if (c.haveFile) m.filePath = Path("p.ent");
  messages_.answers = {c.answer};
  EXPECT_EQ(AskSaveModified(m, Ui()), c.result);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].textId, str::kSaveModifiedFile);
  EXPECT_EQ(messages_.shown[0].captionId, str::kOrnaEditor);
  EXPECT_EQ(messages_.shown[0].style, BoxStyle::QUESTION_YES_NO_CANCEL);
  EXPECT_EQ(m.modified, c.modifiedAfter);
  EXPECT_EQ(fs::exists(Path("p.ent")), c.saved);
  EXPECT_EQ(dialogs_.saveCalls, c.haveFile ? 0 : 1 * (c.answer == BUTTON_YES));
}

INSTANTIATE_TEST_SUITE_P(Answers, SavePrompt,
                         ::testing::Values(PromptCase{"Yes", BUTTON_YES, true, 0, false, true},
                                           PromptCase{"YesButTheSaveDialogIsCancelled", BUTTON_YES, false, -1, true,
                                                      false},
                                           PromptCase{"No", BUTTON_NO, true, 0, false, false},
                                           PromptCase{"Cancel", BUTTON_CANCEL, true, -1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFile, AnUnmodifiedProjectIsNotAsked) {
  ProjectModel m;
  EXPECT_EQ(AskSaveModified(m, Ui()), 0);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ProjectFile, NewProjectKeepsKindParametersAndMail) {
  ProjectModel m = FullProject(VORNA);
  m.filePath = Path("v.ent");
  m.fileName = "v.ent";
  m.modified = true;
  messages_.answers = {BUTTON_CANCEL};
  EXPECT_EQ(NewProject(m, Ui()), -1);
  EXPECT_EQ(m.GroupCount(), 3);
  EXPECT_EQ(m.fileName, "v.ent");
  EXPECT_TRUE(m.modified);

  messages_.answers = {BUTTON_NO};
  ASSERT_EQ(NewProject(m, Ui()), 0);
  ProjectModel full = FullProject(VORNA);
  EXPECT_EQ(m.GroupCount(), 0);
  EXPECT_TRUE(m.fileName.empty() && m.filePath.empty());
  EXPECT_EQ(m.moduleKind, VORNA);
  EXPECT_EQ(std::memcmp(&m.basicParams, &full.basicParams, sizeof(BasicParams)), 0);
  EXPECT_EQ(std::memcmp(&m.emailSettings, &full.emailSettings, sizeof(EmailSettings)), 0);
  EXPECT_EQ(m.addressBook[5].kind, ADDRESS_GROUP);
  EXPECT_TRUE(m.mailMessages[0]);
}

// Saving must never leave a half-written project: these failures all leave the
// old file as it was, no temporary file behind, and the project still modified.
class FailedSave : public ProjectFile {
 protected:
  void SetUp() override {
    // The base class makes the folder, so it must run before the old file is written. That file
    // holds an ORNA project and m_ a VORNA one, so any byte of the new project in old.ent would be
    // noticed.
    ProjectFile::SetUp();
    old_ = FileBytes(FullProject(ORNA));
    WriteAll(Path("old.ent"), old_);
    m_ = FullProject(VORNA);
    m_.modified = true;
    m_.filePath = Path("old.ent");
    m_.fileName = "old.ent";
  }
  // ASSERT_EQ leaves this helper, not the test that called it, which is enough to keep shown[0]
  // from being read when there is no message.
  void ExpectReported(const std::string& path, const std::string& reason) {
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The file [" + path + "] could not be saved: " + reason + ".");
    EXPECT_EQ(messages_.shown[0].caption, "Orna Editor");
    EXPECT_EQ(messages_.shown[0].style, BoxStyle::ERROR_OK);
    EXPECT_TRUE(m_.modified);
    EXPECT_EQ(ReadAll(Path("old.ent")), old_);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"old.ent"});
  }
  std::vector<uint8_t> old_;
  ProjectModel m_;
};

TEST_F(FailedSave, WhenTheDiskRefusesMidWay) {
  struct rlimit saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  // Even an empty VORNA project takes 1496 bytes, so the write breaks off after 1000. Just the
  // soft limit is lowered, because an ordinary process could not raise the hard one again.
  small.rlim_cur = 1000;  // the VORNA project needs more
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which the
  // save can report. Limit and handler are restored before the checks, as the limit would also hit
  // the test's own output.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  int result = SaveProject(m_, Ui(), false);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, -1);
  ExpectReported(Path("old.ent"), std::strerror(EFBIG));
}

TEST_F(FailedSave, IntoADirectoryThatDoesNotExist) {
  // The last argument of SaveProject, true here, asks for a file although the project has one. The
  // new path may replace the old one only after a save that worked.
  dialogs_.savePaths = {Path("nowhere/new.ent")};
  EXPECT_EQ(SaveProject(m_, Ui(), true), -1);
  ExpectReported(Path("nowhere/new.ent"), std::strerror(ENOENT));
  EXPECT_EQ(m_.filePath, Path("old.ent"));  // the project keeps its file
  EXPECT_EQ(m_.fileName, "old.ent");
}

TEST_F(FailedSave, IntoAReadOnlyDirectory) {
  // Root may write into any folder: the save runs as an ordinary user, who owns
  // the file and the folder but may not write into the folder.
  testing::GiveToOrdinaryUser(dir_);
  testing::GiveToOrdinaryUser(Path("old.ent"));
  // Without the execute bits old.ent could not be reached by name at all. Its owner could still
  // write into the file itself, so the refusal has to come from creating a new file in the folder.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_exec);
  std::string shown = testing::AsOrdinaryUser([&] {
    // Any other outcome returns "saved", which cannot equal the expected message and so fails the
    // comparison below.
    if (SaveProject(m_, Ui(), false) != -1 || messages_.shown.size() != 1) return std::string("saved");
    return messages_.shown[0].text;
  });
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(shown, "The file [" + Path("old.ent") + "] could not be saved: " + std::strerror(EACCES) + ".");
  EXPECT_EQ(ReadAll(Path("old.ent")), old_);
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"old.ent"});
}

TEST_F(ProjectFile, ReplacingAFileKeepsItsPermissions) {
  WriteAll(Path("p.ent"), {1, 2, 3});
  fs::permissions(Path("p.ent"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ProjectModel m;
  m.filePath = Path("p.ent");
  ASSERT_EQ(SaveProject(m, Ui(), false), 0);
  // The mask leaves the nine rwx bits. The size of 192 then shows that the three old bytes were
  // really replaced by an empty project.
  EXPECT_EQ(fs::status(Path("p.ent")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::file_size(Path("p.ent")), 192u);
}

}  // namespace
}  // namespace orna
