// The remembered project file and COM port ("Orna32.ini", sections "File" and "PORT").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/project_file.h"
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

// Writes the three values; false when the file could not be written. A name or
// path that a profile line cannot hold is written empty, so nothing wrong is reopened.
bool SaveSettings(const ProjectModel& model, Profile& profile, int16_t portIndex);
// The three values SaveSettings writes, for a write together with other keys.
std::vector<ProfileValue> SettingsValues(const ProjectModel& model, int16_t portIndex);

// Where the settings file lives: "orna-editor/Orna32.ini" in the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config; on Windows %APPDATA%). The command line reads the COM port
// bindings from the same file.
std::string DefaultSettingsPath();

}  // namespace orna
