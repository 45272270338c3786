#include "plant/plant_report.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "plant/report_text.h"

namespace orna {
namespace {

std::string Seconds(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", double(ms < 0 ? 0 : ms) / 1000.0);
  return text;
}

int64_t OwnMs(const ModuleRun& run) { return run.startMs >= 0 && run.endMs >= run.startMs ? run.endMs - run.startMs : 0; }

bool Trouble(ModuleState s) {
  return s == ModuleState::UNREACHABLE || s == ModuleState::FAILED || s == ModuleState::INCOMPLETE ||
         s == ModuleState::CANCELLED || s == ModuleState::WAITING || s == ModuleState::CONNECTING ||
         s == ModuleState::RUNNING;
}

const PlantModule& ModuleOf(const PlantReport& report, size_t i) {
  return report.plant->parse.list.modules[report.selected[i]];
}

constexpr ModuleState kStateOrder[] = {ModuleState::SAME,        ModuleState::DIFFERS,   ModuleState::DONE,
                                       ModuleState::NOT_STARTED, ModuleState::INCOMPLETE, ModuleState::UNREACHABLE,
                                       ModuleState::FAILED,      ModuleState::CANCELLED, ModuleState::WAITING};

}  // namespace

const char* ActionWord(PlantAction action) {
  switch (action) {
    case PlantAction::VERIFY:
      return "verify";
    case PlantAction::BACKUP:
      return "backup";
    case PlantAction::WRITE:
      return "write";
    case PlantAction::SCAN:
      return "scan";
  }
  return "?";
}

std::string OutcomeWord(PlantAction action, const ModuleRun& run) {
  if (run.state == ModuleState::DONE) {
    switch (action) {
      case PlantAction::BACKUP:
        return "backed up";
      case PlantAction::WRITE:
        return "written";
      case PlantAction::SCAN:
        return "scanned";
      default:
        break;
    }
  }
  if (!Finished(run.state)) return "not run";
  return StateWord(run.state);
}

std::string UtcNowText(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  char text[32];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

int PlantExitStatus(const PlantReport& report) {
  if (report.cancelled) return 130;
  bool trouble = false, differs = false;
  for (const ModuleRun& r : report.runs) {
    trouble = trouble || Trouble(r.state) ||
              (report.action == PlantAction::WRITE && r.state == ModuleState::NOT_STARTED &&
               r.reason.find("the run stopped") != std::string::npos);
    differs = differs || r.state == ModuleState::DIFFERS;
  }
  return trouble ? 2 : differs ? 1 : 0;
}

std::vector<std::pair<std::string, int>> StateCounts(const PlantReport& report) {
  std::vector<std::pair<std::string, int>> counts;
  for (ModuleState s : kStateOrder) {
    for (size_t i = 0; i < report.runs.size(); ++i) {
      const ModuleRun& r = report.runs[i];
      if (r.state != s && !(s == ModuleState::WAITING && !Finished(r.state))) continue;
      const std::string word = OutcomeWord(report.action, r);
      auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == word; });
      if (it == counts.end())
        counts.emplace_back(word, 1);
      else
        ++it->second;
    }
  }
  return counts;
}

std::vector<std::string> DifferenceLines(const ModuleRun& run) {
  std::vector<std::string> lines;
  for (const Difference& d : run.differences) lines.push_back(FormatDifference(d));
  return lines;
}

std::string JsonReport(const PlantReport& report) {
  std::string j = "{\n  \"formatVersion\": 1,\n";
  j += "  \"action\": " + JsonQuote(ActionWord(report.action)) + ",\n";
  j += "  \"list\": " + JsonQuote(report.plant->path) + ",\n";
  j += "  \"started\": " + JsonQuote(report.startedUtc) + ",\n";
  j += "  \"wallSeconds\": " + Seconds(report.wallMs) + ",\n";
  j += "  \"cancelled\": " + std::string(report.cancelled ? "true" : "false") + ",\n";
  if (!report.backupFolder.empty()) j += "  \"backupFolder\": " + JsonQuote(report.backupFolder) + ",\n";
  j += "  \"counts\": {";
  bool first = true;
  for (const auto& [word, n] : StateCounts(report)) {
    j += (first ? "" : ", ") + JsonQuote(word) + ": " + std::to_string(n);
    first = false;
  }
  j += "},\n  \"modules\": [";
  for (size_t i = 0; i < report.runs.size(); ++i) {
    const PlantModule& m = ModuleOf(report, i);
    const ModuleRun& r = report.runs[i];
    j += i ? ",\n" : "\n";
    j += "    {\n      \"name\": " + JsonQuote(m.name) + ",\n      \"line\": " + JsonQuote(m.line) +
         ",\n      \"port\": " + JsonQuote(m.port) + ",\n      \"cpu\": " + JsonQuote(CpuName(m.cpu)) +
         ",\n      \"slot\": " + std::to_string(m.slot) + ",\n      \"project\": " + JsonQuote(m.project) +
         ",\n      \"row\": " + std::to_string(m.row) + ",\n      \"outcome\": " +
         JsonQuote(OutcomeWord(report.action, r)) + ",\n      \"reason\": " + JsonQuote(r.reason) +
         ",\n      \"seconds\": " + Seconds(OwnMs(r)) + ",\n      \"bytes\": " + std::to_string(r.bytes);
    if (report.action == PlantAction::BACKUP) {
      j += ",\n      \"file\": " + (r.file.empty() ? std::string("null") : JsonQuote(r.file));
      j += ",\n      \"sha256\": " + (r.sha256.empty() ? std::string("null") : JsonQuote(r.sha256));
      j += ",\n      \"change\": " + (r.change.empty() ? std::string("null") : JsonQuote(r.change));
      j += ",\n      \"differsFromProject\": " + std::string(r.differsFromProject ? "true" : "false");
    }
    if (report.action == PlantAction::SCAN && !r.rack.empty()) {
      j += ",\n      \"rack\": [";
      bool any = false;
      for (const SlotScan& s : r.rack) {
        if (!s.module) continue;
        j += any ? ", " : "";
        any = true;
        j += "{\"slot\": " + std::to_string(s.slot) + ", \"kind\": " +
             JsonQuote(s.module->kind == VORNA ? "VORNA" : "ORNA") +
             ", \"ipAddress\": " + JsonQuote(DottedAddress(s.module->ipAddress)) + "}";
      }
      j += "]";
    }
    j += ",\n      \"differences\": [";
    for (size_t k = 0; k < r.differences.size(); ++k) {
      const Difference& d = r.differences[k];
      j += (k ? ",\n        " : "\n        ") + std::string("{\"where\": ") + JsonQuote(d.where) +
           ", \"field\": " + JsonQuote(d.field) + ", \"file\": " + JsonQuote(d.first) +
           ", \"module\": " + JsonQuote(d.second) + "}";
    }
    j += r.differences.empty() ? "]\n    }" : "\n      ]\n    }";
  }
  j += report.runs.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return j;
}

std::string JunitReport(const PlantReport& report) {
  int failures = 0, errors = 0, skipped = 0;
  for (const ModuleRun& r : report.runs) {
    if (r.state == ModuleState::DIFFERS)
      ++failures;
    else if (Trouble(r.state) && r.state != ModuleState::CANCELLED && Finished(r.state))
      ++errors;
    else if (r.state == ModuleState::NOT_STARTED || r.state == ModuleState::CANCELLED || !Finished(r.state))
      ++skipped;
  }
  const std::string suite = "orna plant " + std::string(ActionWord(report.action));
  const std::string counts = " tests=\"" + std::to_string(report.runs.size()) + "\" failures=\"" +
                             std::to_string(failures) + "\" errors=\"" + std::to_string(errors) + "\" skipped=\"" +
                             std::to_string(skipped) + "\" time=\"" + Seconds(report.wallMs) + "\"";
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x += "<testsuites name=\"" + MarkupEscape(suite) + "\"" + counts + ">\n";
  x += "  <testsuite name=\"" + MarkupEscape(suite + " " + report.plant->path) + "\"" + counts + " timestamp=\"" +
       MarkupEscape(report.startedUtc) + "\">\n";
  for (size_t i = 0; i < report.runs.size(); ++i) {
    const PlantModule& m = ModuleOf(report, i);
    const ModuleRun& r = report.runs[i];
    // Dashboards group the cases by class: the line, as the plant is laid out.
    const std::string classname = "plant." + (m.line.empty() ? std::string("modules") : m.line);
    x += "    <testcase classname=\"" + MarkupEscape(classname) + "\" name=\"" + MarkupEscape(m.name) +
         "\" time=\"" + Seconds(OwnMs(r)) + "\">\n";
    const std::string where = m.port + " slot " + std::to_string(m.slot) + " (" + m.project + ")";
    const std::string word = OutcomeWord(report.action, r);
    if (r.state == ModuleState::DIFFERS) {
      std::string body;
      for (const std::string& line : DifferenceLines(r)) body += line + "\n";
      x += "      <failure type=\"differs\" message=\"" +
           MarkupEscape(std::to_string(r.differences.size()) + " differences from " + m.project) + "\">" +
           MarkupEscape(body) + "</failure>\n";
    } else if (Trouble(r.state) && r.state != ModuleState::CANCELLED && Finished(r.state)) {
      x += "      <error type=\"" + MarkupEscape(word) + "\" message=\"" + MarkupEscape(word + ": " + r.reason) + "\">" +
           MarkupEscape(where) + "</error>\n";
    } else if (r.state == ModuleState::NOT_STARTED || r.state == ModuleState::CANCELLED || !Finished(r.state)) {
      x += "      <skipped message=\"" + MarkupEscape(word + (r.reason.empty() ? "" : ": " + r.reason)) + "\"/>\n";
    }
    x += "      <system-out>" + MarkupEscape(word + ": " + where + (r.reason.empty() ? "" : "\n" + r.reason)) +
         "</system-out>\n";
    x += "    </testcase>\n";
  }
  x += "  </testsuite>\n</testsuites>\n";
  return x;
}

std::string HtmlReport(const PlantReport& report) {
  const std::string title = "Plant " + std::string(ActionWord(report.action)) + ": " + report.plant->path;
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      MarkupEscape(title) +
      "</title>\n<style>\n"
      "body{font-family:sans-serif;margin:2em;color:#222}\n"
      "h1{font-size:1.4em}\n"
      ".summary span{display:inline-block;margin:0 .5em .5em 0;padding:.3em .7em;border-radius:.3em}\n"
      "table{border-collapse:collapse;width:100%}\n"
      "th,td{text-align:left;padding:.35em .6em;border-bottom:1px solid #ddd;vertical-align:top}\n"
      "th{background:#f2f2f2}\n"
      "td{white-space:nowrap}\n"
      "tr.more td{border-bottom:1px solid #ddd;padding-top:0}\n"
      ".state{font-weight:bold;border-radius:.3em;padding:.1em .5em}\n"
      ".ok{background:#d8f0d8;color:#135213}\n"
      ".differs{background:#fde7c4;color:#7a4a00}\n"
      ".bad{background:#f8d0d0;color:#7d1010}\n"
      ".idle{background:#e4e4e4;color:#444}\n"
      "ul.differences{margin:.2em 0 0 1.2em;padding:0;font-family:monospace;font-size:.9em}\n"
      "</style>\n</head>\n<body>\n<h1>" +
      MarkupEscape(title) + "</h1>\n";
  h += "<p>Run started " + MarkupEscape(report.startedUtc) + ", took " + Seconds(report.wallMs) + " s" +
       (report.cancelled ? ", cancelled" : "") + ".</p>\n";
  if (!report.backupFolder.empty()) h += "<p>Backup folder: " + MarkupEscape(report.backupFolder) + "</p>\n";
  auto styleOf = [](ModuleState s) -> const char* {
    if (s == ModuleState::SAME || s == ModuleState::DONE) return "ok";
    if (s == ModuleState::DIFFERS) return "differs";
    if (s == ModuleState::NOT_STARTED || s == ModuleState::CANCELLED || !Finished(s)) return "idle";
    return "bad";
  };
  h += "<p class=\"summary\">";
  for (const auto& [word, n] : StateCounts(report)) {
    ModuleState s = ModuleState::WAITING;
    for (size_t i = 0; i < report.runs.size(); ++i)
      if (OutcomeWord(report.action, report.runs[i]) == word) s = report.runs[i].state;
    h += "<span class=\"" + std::string(styleOf(s)) + "\">" + MarkupEscape(word) + ": " + std::to_string(n) +
         "</span>";
  }
  h += "</p>\n<table>\n<tr><th>Name</th><th>Line</th><th>Port</th><th>CPU</th><th>Slot</th><th>Project</th>"
       "<th>State</th><th>Time (s)</th></tr>\n";
  for (size_t i = 0; i < report.runs.size(); ++i) {
    const PlantModule& m = ModuleOf(report, i);
    const ModuleRun& r = report.runs[i];
    h += "<tr><td>" + MarkupEscape(m.name) + "</td><td>" + MarkupEscape(m.line) + "</td><td>" + MarkupEscape(m.port) +
         "</td><td>" + MarkupEscape(CpuName(m.cpu)) + "</td><td>" + std::to_string(m.slot) + "</td><td>" +
         MarkupEscape(m.project) + "</td><td><span class=\"state " + styleOf(r.state) + "\">" +
         MarkupEscape(OutcomeWord(report.action, r)) + "</span>";
    if (!r.reason.empty()) h += "<br>" + MarkupEscape(r.reason);
    h += "</td><td>" + Seconds(OwnMs(r)) + "</td></tr>\n";
    // The differences under their module, across the table.
    if (!r.differences.empty()) {
      h += "<tr class=\"more\"><td></td><td colspan=\"7\"><ul class=\"differences\">";
      for (const std::string& line : DifferenceLines(r)) h += "<li>" + MarkupEscape(line) + "</li>";
      h += "</ul></td></tr>\n";
    }
  }
  h += "</table>\n</body>\n</html>\n";
  return h;
}

}  // namespace orna
