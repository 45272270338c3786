#include "cli/command.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>

#include "common/printable_bytes.h"
#include "orna_version.h"

namespace orna::cli {
namespace {

const OptionDef kQuiet{"q,quiet", "", "print only errors and the data asked for"};
const OptionDef kHelp{"h,help", "", "show this help and exit"};

// An option has a letter, a word or both; the part that is not there stays empty.
struct OptionNames {
  std::string letter, word;
  // The name the command looks the option up by.
  const std::string& Key() const { return word.empty() ? letter : word; }
};

// Tells the two apart by length, not by place: "q,quiet" gives the letter q and the word quiet,
// while "port" alone gives just a word.
OptionNames SplitNames(std::string_view names) {
  OptionNames n;
  size_t comma = names.find(',');
  std::string_view first = names.substr(0, comma);
  std::string_view second = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
  for (std::string_view part : {first, second}) {
    if (part.size() == 1)
      n.letter = std::string(part);
    else if (!part.empty())
      n.word = std::string(part);
  }
  return n;
}

QCommandLineOption MakeOption(const OptionDef& def) {
  OptionNames n = SplitNames(def.names);
  QStringList names;
  if (!n.letter.empty()) names << QString::fromStdString(n.letter);
  if (!n.word.empty()) names << QString::fromStdString(n.word);
  // An empty value name makes Qt treat the option as a flag; any other name makes it expect a
  // value.
  return QCommandLineOption(names, QString(), QString::fromUtf8(def.value.data(), qsizetype(def.value.size())));
}

// The words go through Qt one byte a character, so that a file name that is not
// valid UTF-8 comes back byte for byte.
QString FromBytes(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
std::string ToBytes(const QString& s) { return s.toLatin1().toStdString(); }

// Qt's texts ("Unknown option 'x'.") in the voice of the other usage errors, with
// the option as it was typed.
std::string ParseErrorText(const QCommandLineParser& parser) {
  // Qt gives the bare name, so the dashes are put back: one for a single character, two for a
  // word.
  const QStringList unknown = parser.unknownOptionNames();
  if (!unknown.isEmpty()) {
    std::string name = ToBytes(unknown.front());
    return "unknown option " + std::string(name.size() == 1 ? "-" : "--") + name;
  }
  std::string text = ToBytes(parser.errorText());
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

std::string DashedName(const OptionNames& n) { return n.word.empty() ? "-" + n.letter : "--" + n.word; }

// Each line of the synopsis is one way to call the command: the first is led by "Usage:", the
// later ones by "or:" in the same width.
void UsageLines(std::ostream& out, const Command& c) {
  std::string_view rest = c.synopsis;
  bool first = true;
  while (true) {
    size_t end = rest.find('\n');
    out << (first ? "Usage: orna " : "   or: orna ") << c.name << " " << rest.substr(0, end) << "\n";
    first = false;
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
}

}  // namespace

const char kExitStatusHelp[] =
    "Exit status: 0 done, 1 the operation failed (the reason on standard error),\n"
    "2 bad usage, 130 cancelled by Ctrl-C.\n";

Arguments::Arguments(const Command& command, const std::vector<std::string>& words) : command_(&command) {
  std::vector<OptionDef> defs = command.options;
  defs.push_back(kQuiet);
  defs.push_back(kHelp);

  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  std::vector<QCommandLineOption> options;
  for (const OptionDef& def : defs) {
    options.push_back(MakeOption(def));
    parser.addOption(options.back());
  }
  QStringList list{QStringLiteral("orna")};
  for (const std::string& w : words) list << FromBytes(w);
  if (!parser.parse(list)) {
    error_ = ParseErrorText(parser);
    return;
  }
  for (size_t i = 0; i < defs.size(); ++i) {
    OptionNames n = SplitNames(defs[i].names);
    if (!parser.isSet(options[i])) continue;
    if (defs[i].value.empty()) {
      given_.emplace_back(n.Key(), std::string());
      continue;
    }
    QStringList values = parser.values(options[i]);
    if (defs[i].list) {
      for (const QString& v : values)
        for (const QString& part : v.split(QLatin1Char(','), Qt::SkipEmptyParts))
          listed_.emplace_back(n.Key(), ToBytes(part));
    }
    // A value given twice is a slip (which port was meant?), not an override.
    if (values.size() > 1 && !defs[i].list && error_.empty())
      error_ = "option " + DashedName(n) + " given more than once";
    if (values.back().isEmpty() && error_.empty()) error_ = "option " + DashedName(n) + " needs a value";
    given_.emplace_back(n.Key(), ToBytes(values.back()));
  }
  help_ = Flag("help");
  for (const QString& p : parser.positionalArguments()) positionals_.push_back(ToBytes(p));
}

bool Arguments::Flag(std::string_view name) const {
  return std::any_of(given_.begin(), given_.end(), [&](const auto& g) { return g.first == name; });
}

// A flag that was given yields an empty string, an option that was not given yields nullopt.
std::optional<std::string> Arguments::Get(std::string_view name) const {
  for (const auto& g : given_)
    if (g.first == name) return g.second;
  return std::nullopt;
}

std::vector<std::string> Arguments::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : listed_)
    if (key == name) values.push_back(value);
  return values;
}

// Works in two passes, since the help column can be placed only when the widest head is known. "
// -q, --quiet" is 13 wide, so with nothing wider the help starts after 15 characters.
std::string OptionLines(const std::vector<OptionDef>& options) {
  std::vector<std::string> heads;
  size_t width = 0;
  for (const OptionDef& o : options) {
    OptionNames n = SplitNames(o.names);
    // Six spaces stand in for "  -q, ", so the words line up whether or not there is a letter.
    std::string head = n.letter.empty() ? "      " : "  -" + n.letter + (n.word.empty() ? "" : ", ");
    if (!n.word.empty()) head += "--" + n.word;
    if (!o.value.empty()) head += (n.word.empty() ? " " : "=") + std::string(o.value);
    width = std::max(width, head.size());
    heads.push_back(std::move(head));
  }
  std::string text;
  for (size_t i = 0; i < options.size(); ++i) {
    std::string pad(width + 2 - heads[i].size(), ' ');
    // A help text of several lines continues under the first one.
    std::string help(options[i].help);
    // The step passes the line break and the spaces just put in: with a width of 13, 15 spaces are
    // inserted and the search goes on 16 further.
    for (size_t pos = 0; (pos = help.find('\n', pos)) != std::string::npos; pos += width + 3)
      help.insert(pos + 1, std::string(width + 2, ' '));
    text += heads[i] + pad + help + "\n";
  }
  return text;
}

std::string HelpText(const Command& c) {
  std::ostringstream out;
  UsageLines(out, c);
  out << c.description;
  std::vector<OptionDef> options = c.options;
  // The same two options that Arguments adds, so the help lists them for every command.
  options.push_back(kQuiet);
  options.push_back(kHelp);
  out << "\nOptions:\n" << OptionLines(options) << "\n" << c.exitStatus;
  return out.str();
}

std::string Who(const Arguments& args) { return "orna " + std::string(args.Of().name); }

int UsageError(const Arguments& args, CommandIo io, std::string_view error) {
  // The error quotes what was given: shown as characters, never as raw bytes.
  io.err << Who(args) << ": " << TerminalPath(error) << " (see '" << Who(args) << " --help')\n";
  return kExitUsage;
}

int InvalidValue(const Arguments& args, CommandIo io, std::string_view option, std::string_view allowed) {
  const std::string given = args.Value(option);
  return UsageError(
      args, io, "--" + std::string(option) + ": invalid value '" + given + "' (allowed: " + std::string(allowed) + ")");
}

int Dispatch(const Command& command, const std::vector<std::string>& words, CommandIo io) {
  Arguments args(command, words);
  if (!args.Error().empty()) return UsageError(args, io, args.Error());
  // Cleared so that an error number left from earlier is not given as the reason if the flush
  // fails.
  errno = 0;
  int status = kExitDone;
  if (args.Help())
    io.out << HelpText(command);
  else
    status = command.run(args, io);
  // A full disk or a closed pipe behind the standard output is told once, here.
  if (!io.out.flush()) {
    int error = errno;
    io.err << "orna " << command.name << ": cannot write to the standard output"
           << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    // A command that has already failed keeps its own status; only a success is turned into a
    // failure by the lost output.
    if (status == kExitDone) status = kExitFailed;
  }
  return status;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " (Orna Editor) " + orna::build::kVersionText;
}

}  // namespace orna::cli
