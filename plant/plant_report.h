// The reports of a plant run that other tools read: one JSON object, a JUnit XML
// file (a test case a module) and one self-contained HTML page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plant/plant_run.h"

namespace orna {

enum class PlantAction { VERIFY, BACKUP, WRITE, SCAN };
const char* ActionWord(PlantAction action);

struct PlantReport {
  const PlantFile* plant = nullptr;
  PlantAction action = PlantAction::VERIFY;
  std::vector<size_t> selected;  // the modules of the run, indices into the list
  std::vector<ModuleRun> runs;   // their outcomes, in the same order
  std::string startedUtc;        // "2027-01-04T18:05:00Z"
  int64_t wallMs = 0;
  bool cancelled = false;
  std::string backupFolder;  // backup: where the files went
};

// The exit status of the run: 0 every module as it should be, 1 some differ
// (verify), 2 any unreachable, failed, incomplete or left out, 130 cancelled.
int PlantExitStatus(const PlantReport& report);

// The word of a module's outcome in this action's reports: "backed up", "written",
// "scanned" for a module done, else the state's word ("not run" for one that never ended).
std::string OutcomeWord(PlantAction action, const ModuleRun& run);

// How many modules ended in each state word, in a fixed order of the words.
std::vector<std::pair<std::string, int>> StateCounts(const PlantReport& report);

// A module's differences as `orna verify` prints them, one a line.
std::vector<std::string> DifferenceLines(const ModuleRun& run);

std::string JsonReport(const PlantReport& report);
std::string JunitReport(const PlantReport& report);
std::string HtmlReport(const PlantReport& report);

// The time now in UTC, by a strftime format: "2027-01-04T18:05:00Z" by default.
std::string UtcNowText(const char* format = "%Y-%m-%dT%H:%M:%SZ");

}  // namespace orna
