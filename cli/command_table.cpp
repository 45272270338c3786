#include "cli/command_table.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace orna::cli {
namespace {

// Only feeds the help text. RunCommandLine compares the spellings itself, so a new row needs a
// branch there too.
const std::vector<OptionDef> kTopOptions = {
    {"V,version", "", "show the version and exit"},
    {"h,help", "", "show this help and exit"},
};

// Counts the fewest insertions, deletions and replacements that turn a into b, keeping one row of
// the table. Swapped neighbours cost 2: "exprot" to "export".
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before the overwrite, because the next column needs the previous row's value as its
      // diagonal.
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

const Command* Find(CommandTable commands, std::string_view name) {
  for (const Command* c : commands)
    if (c->name == name) return c;
  return nullptr;
}

int UnknownCommand(CommandTable commands, std::string_view word, CommandIo io) {
  io.err << "orna: unknown command " << word << "\n";
  if (const Command* near = NearestCommand(commands, word)) io.err << "Did you mean 'orna " << near->name << "'?\n";
  io.err << "Try 'orna --help' for the list of commands.\n";
  return kExitUsage;
}

}  // namespace

const Command* NearestCommand(CommandTable commands, std::string_view word) {
  const Command* best = nullptr;
  size_t bestDistance = 0;
  for (const Command* c : commands) {
    size_t d = EditDistance(word, c->name);
    // A prefix of three letters or more ("rep") also points at its command.
    if (word.size() >= 3 && c->name.substr(0, word.size()) == word) d = 1;
    // The strict comparison lets the earlier row win a tie.
    if (!best || d < bestDistance) best = c, bestDistance = d;
  }
  // Two slips in a short word make another word altogether.
  size_t allowed = word.size() <= 4 ? 1 : 2;
  // "ifno" is 2 away from "info" but has four letters, so it gets no hint; "exprot" has six and
  // finds "export".
  return best && bestDistance <= allowed ? best : nullptr;
}

std::string TopHelpText(CommandTable commands) {
  std::ostringstream out;
  out << "Usage: orna COMMAND [OPTIONS] [ARGUMENTS]\n"
         "   or: orna help COMMAND\n"
         "The command line of Orna Editor: frame files, the module online and the report.\n"
         "\nCommands:\n";
  for (const Command* c : commands) {
    std::string name(c->name);
    out << "  " << name << std::string(name.size() < 10 ? 10 - name.size() : 1, ' ') << c->summary << "\n";
  }
  out << "\nOptions:\n"
      << OptionLines(kTopOptions) << "\nRun 'orna COMMAND --help' (or 'orna help COMMAND') for its options.\n\n"
      << kExitStatusHelp;
  return out.str();
}

int RunCommandLine(CommandTable commands, const std::vector<std::string>& given, CommandIo io) {
  // "orna -q info F" reads as "orna info -q F": --quiet is an option of every command.
  std::vector<std::string> words = given;
  size_t quiet = 0;
  while (quiet < words.size() && (words[quiet] == "-q" || words[quiet] == "--quiet")) ++quiet;
  if (quiet > 0 && quiet < words.size()) {
    words.erase(words.begin(), words.begin() + std::ptrdiff_t(quiet));
    words.insert(words.begin() + 1, "--quiet");
  }
  if (words.empty()) {
    io.err << "orna: no command given\n" << TopHelpText(commands);
    return kExitUsage;
  }
  const std::string& first = words[0];
  auto finish = [&](std::ostream& s) { return s.flush() ? kExitDone : kExitFailed; };
  if (first == "-V" || first == "--version") {
    io.out << VersionLine("orna") << "\n";
    return finish(io.out);
  }
  if (first == "-h" || first == "--help" || (first == "help" && words.size() == 1)) {
    io.out << TopHelpText(commands);
    return finish(io.out);
  }
  if (first == "help") {
    if (words.size() > 2) {
      io.err << "orna help: give one command\n";
      return kExitUsage;
    }
    const Command* c = Find(commands, words[1]);
    if (!c) return UnknownCommand(commands, words[1], io);
    io.out << HelpText(*c);
    return finish(io.out);
  }
  if (first.size() > 1 && first[0] == '-') {
    io.err << "orna: unknown option " << first << " (the options follow the command)\n"
           << "Try 'orna --help' for the list of commands.\n";
    return kExitUsage;
  }
  const Command* c = Find(commands, first);
  if (!c) return UnknownCommand(commands, first, io);
  return Dispatch(*c, std::vector<std::string>(words.begin() + 1, words.end()), CommandIo{io.out, io.err, commands});
}

}  // namespace orna::cli
