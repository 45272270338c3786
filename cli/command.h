// What every `orna` command has in common: its row in the command table, its
// help text, its exit statuses and the parsing of its arguments.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orna::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;       // the operation failed; the reason is on stderr
inline constexpr int kExitUsage = 2;        // the command line was wrong
inline constexpr int kExitCancelled = 130;  // cancelled by Ctrl-C, as a shell reports SIGINT

struct Command;
using CommandTable = std::span<const Command* const>;

struct CommandIo {
  std::ostream& out;
  std::ostream& err;
  CommandTable commands = {};  // the table the command was found in (for completion)
};

// One option of a command. `names` holds a one-letter name and/or a long name,
// separated by a comma ("o,output", "port"); `value` names the value ("FILE"),
// empty for a flag.
struct OptionDef {
  std::string_view names;
  std::string_view value;
  std::string_view help;
  // A list: given more than once, or with values apart by commas, its values
  // accumulate; any other option given twice is a usage error.
  bool list = false;
  // The words the value may be, apart by blanks, for the shells' completion.
  std::string_view choices = {};
};

struct Command;

// The exit-status paragraph of a help text, unless a command has its own.
extern const char kExitStatusHelp[];

// The arguments of one command, parsed against its options and the options every
// command has (-q/--quiet, -h/--help). Options are looked up by their long name
// (or their letter when they have no long name), without dashes.
class Arguments {
 public:
  Arguments(const Command& command, const std::vector<std::string>& words);

  const Command& Of() const { return *command_; }
  bool Help() const { return help_; }
  // Empty when the arguments parsed; otherwise what was wrong with them.
  const std::string& Error() const { return error_; }
  const std::vector<std::string>& Positionals() const { return positionals_; }
  bool Flag(std::string_view name) const;
  // The value of an option, or nullopt when it was not given.
  std::optional<std::string> Get(std::string_view name) const;
  // Every value of a list option, in the order given, each split at its commas.
  std::vector<std::string> Values(std::string_view name) const;
  // The value of an option, or empty when it was not given.
  std::string Value(std::string_view name) const { return Get(name).value_or(std::string()); }
  bool Quiet() const { return Flag("quiet"); }

 private:
  const Command* command_;
  bool help_ = false;
  std::string error_;
  std::vector<std::string> positionals_;
  std::vector<std::pair<std::string, std::string>> given_;   // long name (or letter), value
  std::vector<std::pair<std::string, std::string>> listed_;  // each value of a list option
};

// Runs a command with its parsed arguments and returns the exit status.
using CommandRun = int (*)(const Arguments& args, CommandIo io);

// A row of the command table. A command is one row plus its own file.
struct Command {
  std::string_view name;
  std::string_view summary;      // its line in `orna --help`
  std::string_view synopsis;     // what follows "orna NAME " on the Usage line; lines after
                                 // the first are further forms ("remote write ...")
  std::string_view description;  // the paragraph under the Usage lines
  std::vector<OptionDef> options;
  CommandRun run;
  std::string_view exitStatus = kExitStatusHelp;  // the help's last paragraph
};

// The help text of a command: Usage lines, description, options, exit statuses.
std::string HelpText(const Command& command);

// "orna NAME": how the command's lines on stderr begin.
std::string Who(const Arguments& args);

// Prints the one line "orna NAME: <error> (see 'orna NAME --help')" to stderr;
// returns kExitUsage.
int UsageError(const Arguments& args, CommandIo io, std::string_view error);

// The usage error of a value an option does not take: "--slot: invalid value '77'
// (allowed: 0..55)".
int InvalidValue(const Arguments& args, CommandIo io, std::string_view option, std::string_view allowed);

// Parses the words, then answers --help, reports a usage error or runs the command.
int Dispatch(const Command& command, const std::vector<std::string>& words, CommandIo io);

// The version line that every program prints for --version: "PROGRAM (Orna Editor) X.Y.Z".
std::string VersionLine(std::string_view program);

// Formats option lines as "  -o, --output=FILE  text" with the texts in one column.
std::string OptionLines(const std::vector<OptionDef>& options);

}  // namespace orna::cli
