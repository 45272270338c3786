// The remembered project file and COM port ("Orna32.ini", sections "File" and "PORT").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/project_file.h"
#include "platform/message_port.h"
#include "platform/profile.h"

namespace orna {

// The "ComPort" rule: the leading decimal number (strtoul-style, cut to 16 bits)
// becomes the port index when the whole text was that number or the number is
// below 4; otherwise, and for a number outside COM1..COM8, `current` stays.
int16_t PortIndexFromText(std::string_view text, int16_t current);

enum class Reopen { NOTHING, OPENED, FAILED };

// Reads fileName, filePath and the port index, then reopens the remembered file
// (no prompt, no dialog). A file that cannot be opened is forgotten after its message.
// Without `reopen` (another file is to be opened) only the port index is taken.
Reopen LoadSettings(ProjectModel& model, Profile& profile, int16_t& portIndex, FileUi ui, bool reopen = true);

// Writes the three values; refused, with the reason, when the file could not be
// written. A name or path that a profile line cannot hold is written empty, so
// nothing wrong is reopened.
ProfileWrite SaveSettings(const ProjectModel& model, Profile& profile, int16_t portIndex);
// Tells the first refused write of the settings file in a session: "The file [PATH]
// could not be saved: REASON." The later ones would only say it again, the file
// being as it was until the user acts.
class SettingsWriteTeller {
 public:
  void Tell(MessagePort& messages, Owner owner, const ProfileWrite& write);

 private:
  bool told_ = false;
};

// The three values SaveSettings writes, for a write together with other keys.
std::vector<ProfileValue> SettingsValues(const ProjectModel& model, int16_t portIndex);

// The online choices the settings file keeps beside the port ("PORT" section):
// the CPU of a redundant PLC and the current slot of the online dialogs.
struct OnlineChoices {
  int16_t portIndex = 0;
  int16_t cpuMode = 0;
  int slot = 0;
  bool operator==(const OnlineChoices&) const = default;
};
// The stored CPU mode (0..2) and slot (0..slotCount-1); a missing or other value keeps `current`'s.
OnlineChoices LoadOnlineChoices(Profile& profile, OnlineChoices current, int slotCount);
// All three, for one write.
std::vector<ProfileValue> OnlineChoiceValues(const OnlineChoices& choices);

// Where the settings file lives: "orna-editor/Orna32.ini" in the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config; on Windows %APPDATA%). The command line reads the COM port
// bindings from the same file.
std::string DefaultSettingsPath();

}  // namespace orna
