#include "settings/editor_settings.h"

#include <cstdlib>
#include <filesystem>

#include "common/c_format.h"
#include "common/c_number.h"
#include "common/utf8_path.h"
#include "model/records.h"
#include "res/strings.h"

namespace orna {

namespace {
// The port key is read as its first 9 characters, as the editor has always read it:
// a longer value is cut, not refused.
constexpr size_t kPortKeyChars = 9;
constexpr int kLastPortIndex = 7;  // COM8
}  // namespace

int16_t PortIndexFromText(std::string_view text, int16_t current) {
  CConversion c = StrToUl(text, 10);
  // The cut to 16 bits comes before the range check, so "65537" counts as 1. The test against 4
  // looks at the uncut value: "3x" gives 3, while "5x" keeps the current port.
  int16_t number = int16_t(uint16_t(c.value));
  bool whole = c.end == text.size();
  if (!whole && c.value >= 4) return current;
  // Anything else names no port of the Port dialog and would be opened as such.
  if (number < 0 || number > kLastPortIndex) return current;
  return number;
}

Reopen LoadSettings(ProjectModel& model, Profile& profile, int16_t& portIndex, FileUi ui, bool reopen) {
  portIndex = PortIndexFromText(profile.GetString("PORT", "ComPort", "0", kPortKeyChars), portIndex);
  if (!reopen) return Reopen::NOTHING;
  model.fileName = profile.GetString("File", "FileName", "", kFileNameMax);
  model.filePath = profile.GetString("File", "FilePath", "", kFilePathMax);
  if (model.fileName.empty()) return Reopen::NOTHING;
  // A name without a path (a file cut inside "FilePath=") names no file to open.
  if (model.filePath.empty()) {
    model.fileName.clear();
    return Reopen::NOTHING;
  }
  if (OpenProject(model, ui, true) != 0) {
    model.fileName.clear();
    model.filePath.clear();
    return Reopen::FAILED;
  }
  return Reopen::OPENED;
}

void SettingsWriteTeller::Tell(MessagePort& messages, Owner owner, const ProfileWrite& write) {
  if (write.written || told_) return;
  told_ = true;
  ShowMessageText(messages, owner, FormatC(LoadString(str::kSaveFailed), {write.file, write.reason}), str::kOrnaEditor,
                  BoxStyle::WARNING_OK);
}

ProfileWrite SaveSettings(const ProjectModel& model, Profile& profile, int16_t portIndex) {
  return profile.WriteStrings(SettingsValues(model, portIndex));
}

std::vector<ProfileValue> SettingsValues(const ProjectModel& model, int16_t portIndex) {
  // A line break in either one empties both, so half of the pair is not stored alone.
  bool storable = model.fileName.find_first_of("\r\n") == std::string::npos &&
                  model.filePath.find_first_of("\r\n") == std::string::npos;
  return {{"File", "FileName", storable ? model.fileName : ""},
          {"File", "FilePath", storable ? model.filePath : ""},
          {"PORT", "ComPort", FormatC("%d", {int(portIndex)})}};
}

OnlineChoices LoadOnlineChoices(Profile& profile, OnlineChoices current, int slotCount) {
  auto number = [&](const char* key, long last, long fallback) {
    const std::string text = profile.GetString("PORT", key, "", 8);
    CConversion c = StrToUl(text, 10);
    return !text.empty() && c.end == text.size() && long(c.value) <= last ? long(c.value) : fallback;
  };
  current.cpuMode = int16_t(number("CpuMode", 2, current.cpuMode));
  current.slot = int(number("Slot", slotCount - 1, current.slot));
  return current;
}

std::vector<ProfileValue> OnlineChoiceValues(const OnlineChoices& choices) {
  return {{"PORT", "ComPort", FormatC("%d", {int(choices.portIndex)})},
          {"PORT", "CpuMode", FormatC("%d", {int(choices.cpuMode)})},
          {"PORT", "Slot", FormatC("%d", {choices.slot})}};
}

std::string DefaultSettingsPath() {
#ifdef _WIN32
  // The roaming application data, where Windows programs keep what follows the
  // user; read wide, so that a user name outside the ANSI code page survives.
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  std::filesystem::path folder = appdata && appdata[0] ? std::filesystem::path(appdata) : ".";
  return Utf8FromPath(folder / "orna-editor" / "Orna32.ini");
#else
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative value is ignored, as the XDG base directory rules ask.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : ".") + "/.config";
  }
  return base + "/orna-editor/Orna32.ini";
#endif
}

}  // namespace orna
