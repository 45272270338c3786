// What every `orna` command has in common: its row in the dispatch table, its
// exit statuses and the parsing of its arguments.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace orna::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // the operation failed; the reason is on stderr
inline constexpr int kExitUsage = 2;   // the command line was wrong

struct CommandIo {
  std::ostream& out;
  std::ostream& err;
};

// Runs a command with the arguments after its name and returns the exit status.
using CommandFunction = int (*)(const std::vector<std::string>& args, CommandIo io);

struct Command {
  const char* name;
  const char* summary;  // one line for `orna --help`
  CommandFunction run;
};

// The arguments of one command: options ("-o FILE", "--flag") and positionals.
class Arguments {
 public:
  // `valued`: the options that take a value; `flags`: those that do not.
  Arguments(const std::vector<std::string>& args, std::vector<std::string> valued, std::vector<std::string> flags);

  bool Help() const { return help_; }
  // Empty when the arguments parsed; otherwise what was wrong with them.
  const std::string& Error() const { return error_; }
  const std::vector<std::string>& Positionals() const { return positionals_; }
  bool Flag(const std::string& name) const;
  // The value of an option, or empty when it was not given.
  std::string Value(const std::string& name) const;
  // The value of an option, or nullopt when it was not given.
  std::optional<std::string> Get(const std::string& name) const;

 private:
  bool help_ = false;
  std::string error_;
  std::vector<std::string> positionals_;
  std::vector<std::pair<std::string, std::string>> options_;
};

// Prints "orna <command>: <error>" and the command's usage to stderr; returns kExitUsage.
int UsageError(CommandIo io, const std::string& command, const std::string& error, const char* usage);

}  // namespace orna::cli
