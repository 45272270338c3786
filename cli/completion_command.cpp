// `orna completion bash|zsh|fish`: the completion script of a shell, made from the
// command table that makes the help, so that the two never disagree.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "link/port_names.h"
#include "settings/editor_settings.h"
#include "settings/profile_file.h"

namespace orna::cli {
namespace {

// What an option's value is, for the shells.
enum class ValueKind { NONE, WORDS, PORT, FRAME_FILE, ANY_FILE };

struct Names {
  std::string letter, word;
};

Names SplitNames(std::string_view names) {
  Names n;
  const size_t comma = names.find(',');
  for (std::string_view part :
       {names.substr(0, comma), comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1)})
    if (!part.empty()) (part.size() == 1 ? n.letter : n.word) = std::string(part);
  return n;
}

ValueKind KindOf(const OptionDef& o) {
  if (!o.choices.empty()) return ValueKind::WORDS;
  if (o.value == "PORT") return ValueKind::PORT;
  if (o.value.size() > 4 && o.value.substr(o.value.size() - 4) == ".ent") return ValueKind::FRAME_FILE;
  if (o.value.find("FILE") != std::string_view::npos || o.value.find('.') != std::string_view::npos || o.value == "DIR")
    return ValueKind::ANY_FILE;
  return ValueKind::NONE;
}

// The first line of a help text: the whole of it when it is one sentence on several lines.
std::string OneLine(std::string_view help) {
  std::string line;
  for (char c : help) line += c == '\n' ? ' ' : c;
  return line;
}

// Every option of a command, the ones each command has included.
std::vector<OptionDef> OptionsOf(const Command& c) {
  std::vector<OptionDef> options = c.options;
  options.push_back({"q,quiet", "", "print only errors and the data asked for"});
  options.push_back({"h,help", "", "show this help and exit"});
  return options;
}

// The words that may follow the command first ("show", "match"): the first word
// of each form of its synopsis, where it is a plain word.
std::vector<std::string> ActionsOf(const Command& c) {
  std::vector<std::string> actions;
  std::string_view rest = c.synopsis;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.substr(0, c.name.size() + 1) == std::string(c.name) + " ") line.remove_prefix(c.name.size() + 1);
    const std::string word(line.substr(0, line.find(' ')));
    bool plain = !word.empty();
    for (char ch : word) plain = plain && ch >= 'a' && ch <= 'z';
    if (plain) actions.push_back(word);
  }
  return actions;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

std::string CommandNames(CommandTable commands) {
  std::vector<std::string> names;
  for (const Command* c : commands) names.emplace_back(c->name);
  return Joined(names);
}

// A text in single quotes for a shell: ' becomes '\'' .
std::string Quoted(std::string_view text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string OptionWords(const Command& c) {
  std::vector<std::string> words;
  for (const OptionDef& o : OptionsOf(c)) {
    const Names n = SplitNames(o.names);
    if (!n.letter.empty()) words.push_back("-" + n.letter);
    if (!n.word.empty()) words.push_back("--" + n.word);
  }
  return Joined(words);
}

// The shell function that names an option's kind of value: one case a line.
std::string ValueKindFunction(CommandTable commands) {
  std::string text = "_orna_value_kind()\n{\n  case $1:$2 in\n";
  for (const Command* c : commands)
    for (const OptionDef& o : OptionsOf(*c)) {
      if (o.value.empty()) continue;
      const Names n = SplitNames(o.names);
      std::string pattern;
      if (!n.letter.empty()) pattern = std::string(c->name) + ":-" + n.letter;
      if (!n.word.empty()) pattern += (pattern.empty() ? "" : "|") + std::string(c->name) + ":--" + n.word;
      const ValueKind kind = KindOf(o);
      text += "    " + pattern + ") kind=" +
              (kind == ValueKind::WORDS        ? "words values=" + Quoted(o.choices)
               : kind == ValueKind::PORT       ? std::string("port")
               : kind == ValueKind::FRAME_FILE ? std::string("ent")
               : kind == ValueKind::ANY_FILE   ? std::string("file")
                                               : std::string("none")) +
              " ;;\n";
    }
  return text + "    *) return 1 ;;\n  esac\n}\n";
}

std::string CommandCases(CommandTable commands) {
  std::string text = "  case $command in\n    \"\") options=\"-V --version -h --help\" ;;\n";
  for (const Command* c : commands)
    text += "    " + std::string(c->name) + ") options=\"" + OptionWords(*c) + "\" actions=\"" + Joined(ActionsOf(*c)) +
            "\" ;;\n";
  return text + "  esac\n";
}

std::string BashScript(CommandTable commands) {
  const std::string names = CommandNames(commands);
  return "# bash completion for orna, printed by 'orna completion bash' from its command table.\n" +
         ValueKindFunction(commands) +
         R"(
# Frame files (and folders) first; every file when none matches.
_orna_files()
{
  compopt -o filenames 2>/dev/null
  local ent=()
  [[ $1 != file ]] && mapfile -t ent < <(compgen -f -X '!*.ent' -- "$cur")
  if ((${#ent[@]})); then
    mapfile -t COMPREPLY < <({ printf '%s\n' "${ent[@]}"; compgen -d -- "$cur"; } | sort -u)
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}

_orna()
{
  local cur=${COMP_WORDS[COMP_CWORD]} prev=""
  local command="" at=0 options="" actions="" option="" kind="" values="" i
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -*) ;;
      *) command=${COMP_WORDS[i]}; at=$i; break ;;
    esac
  done
)" + CommandCases(commands) +
         R"(  # The value of an option: --opt VALUE, --opt=VALUE (one word, or three where
  # bash breaks words at '=').
  local prefix=""
  if [[ $cur == --*=* ]]; then
    option=${cur%%=*} cur=${cur#*=} prefix=${option}=
  elif [[ $cur == = ]]; then
    option=$prev cur=""
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $prev == -* && $cur != -* ]]; then
    option=$prev
  fi
  if [[ -n $command && -n $option ]] && _orna_value_kind "$command" "$option"; then
    case $kind in
      words)
        local word
        COMPREPLY=()
        for word in $(compgen -W "$values" -- "$cur"); do
          printf -v word '%q' "$word"
          COMPREPLY+=("$word")
        done ;;
      port)
        local ports=(COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8) device
        for device in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*; do
          [[ -e $device ]] && ports+=("$device")
        done
        mapfile -t COMPREPLY < <(compgen -W "${ports[*]}" -- "$cur")
        # More than one to choose from: what each COM name is bound to, on a line of its own.
        if ((${#COMPREPLY[@]} > 1)) && [[ $cur == C* ]] && [[ -z $ORNA_COMPLETION_QUIET ]]; then
          local bound
          bound=$(command orna completion ports 2>/dev/null)
          printf '\n%s' "$bound" >&2
        fi ;;
      ent | file) _orna_files $kind ;;
      *) COMPREPLY=() ;;
    esac
    # Where bash did not break the word at '=', the reply keeps the option.
    [[ -n $prefix ]] && COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
    return
  fi
  if [[ -z $command && $cur != -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W ")" +
         names + R"(" -- "$cur")
  elif [[ $command == help || $command == completion ]] && ((COMP_CWORD == at + 1)); then
    [[ $command == help ]] && mapfile -t COMPREPLY < <(compgen -W ")" +
         names + R"(" -- "$cur")
    [[ $command == completion ]] && mapfile -t COMPREPLY < <(compgen -W "bash zsh fish ports" -- "$cur")
  elif [[ $command == help ]]; then
    COMPREPLY=()
  elif [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  elif [[ -n $actions ]] && ((COMP_CWORD == at + 1)); then
    mapfile -t COMPREPLY < <(compgen -W "$actions" -- "$cur")
  else
    _orna_files any
  fi
}
complete -F _orna orna
)";
}

// zsh: each word with its description ("write:write a frame file into the module").
std::string ZshDescribed(const std::vector<std::pair<std::string, std::string>>& words) {
  std::string words_, descs;
  for (const auto& [word, description] : words) {
    words_ += " " + Quoted(word);
    descs += " " + Quoted(word + " -- " + description);
  }
  return "local -a descriptions; descriptions=(" + descs + "); compadd -l -d descriptions --" + words_;
}

std::string ZshScript(CommandTable commands) {
  std::vector<std::pair<std::string, std::string>> named;
  for (const Command* c : commands) named.emplace_back(std::string(c->name), std::string(c->summary));
  std::string optionCases = "  case $command in\n";
  for (const Command* c : commands) {
    std::vector<std::pair<std::string, std::string>> options;
    for (const OptionDef& o : OptionsOf(*c)) {
      const Names n = SplitNames(o.names);
      if (!n.letter.empty()) options.emplace_back("-" + n.letter, OneLine(o.help));
      if (!n.word.empty()) options.emplace_back("--" + n.word, OneLine(o.help));
    }
    optionCases += "    " + std::string(c->name) + ") " + ZshDescribed(options) + " ;;\n";
  }
  optionCases += "    *) compadd -- -V --version -h --help ;;\n  esac\n";
  std::string names = CommandNames(commands);
  return "#compdef orna\n# zsh completion for orna, printed by 'orna completion zsh' from its command table.\n" +
         ValueKindFunction(commands) +
         R"(
_orna_options()
{
)" + optionCases +
         R"(}

_orna()
{
  local cur=${words[CURRENT]} prev=${words[CURRENT-1]}
  local command="" at=0 options="" actions="" option="" kind="" values="" i
  for ((i = 2; i < CURRENT; i++)); do
    case ${words[i]} in
      -*) ;;
      *) command=${words[i]}; at=$i; break ;;
    esac
  done
)" + CommandCases(commands) +
         R"(  if [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    compset -P '*='
  elif [[ $prev == -* && $cur != -* ]]; then
    option=$prev
  fi
  if [[ -n $command && -n $option ]] && _orna_value_kind "$command" "$option"; then
    case $kind in
      words) compadd -- ${=values} ;;
      port)
        # Each COM name with the device it is bound to.
        local -a bound names
        local text
        text=$(command orna completion ports 2>/dev/null)
        bound=(${(f)text})
        names=(COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8)
        local -a descriptions; descriptions=(${bound//$'\t'/ -- })
        ((${#descriptions} == 8)) || descriptions=($names)
        compadd -l -d descriptions -- $names
        compadd -- /dev/serial/by-id/*(N) /dev/ttyUSB*(N) /dev/ttyACM*(N) /dev/ttyS*(N) ;;
      ent) _files -g '*.ent' || _files ;;
      file) _files ;;
    esac
    return
  fi
  if [[ -z $command && $cur != -* ]]; then
    )" + ZshDescribed(named) +
         R"(
  elif [[ $command == help ]]; then
    ((CURRENT == at + 1)) && compadd -- )" +
         names + R"(
  elif [[ $command == completion ]]; then
    ((CURRENT == at + 1)) && compadd -- bash zsh fish ports
  elif [[ $cur == -* ]]; then
    _orna_options
  elif [[ -n $actions ]] && ((CURRENT == at + 1)); then
    compadd -- ${=actions}
  else
    _files -g '*.ent' || _files
  fi
}

_orna "$@"
)";
}

std::string FishScript(CommandTable commands) {
  std::string text = R"(# fish completion for orna, printed by 'orna completion fish' from its command table.
# The command: the first word after the program that is not an option.
function _orna_command
    for word in (commandline -opc)[2..-1]
        string match -q -- '-*' $word; or begin
            echo $word
            return 0
        end
    end
    return 1
end
function _orna_at_command
    not _orna_command >/dev/null
end
function _orna_in
    set -l command (_orna_command)
    test "$command" = $argv[1]
end
# Right after the command: its action, or the command after `help`.
function _orna_after
    set -l words (commandline -opc)
    _orna_in $argv[1]; and test "$words[-1]" = $argv[1]
end
# COM1..COM8 with the device each is bound to, then the serial devices there are.
function _orna_ports
    command orna completion ports 2>/dev/null; or printf '%s\n' COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8
    for device in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*
        echo $device
    end
end
complete -c orna -f
)";
  for (const Command* c : commands)
    text += "complete -c orna -n '_orna_at_command' -a " + std::string(c->name) + " -d " + Quoted(c->summary) + "\n";
  text +=
      "complete -c orna -n '_orna_at_command' -s V -l version -d 'show the version and exit'\n"
      "complete -c orna -n '_orna_at_command' -s h -l help -d 'show this help and exit'\n"
      "complete -c orna -n '_orna_after help' -a " +
      Quoted(CommandNames(commands)) + "\n" + "complete -c orna -n '_orna_after completion' -a 'bash zsh fish ports'\n";
  for (const Command* c : commands) {
    const std::string in = "complete -c orna -n '_orna_in " + std::string(c->name) + "'";
    if (std::vector<std::string> actions = ActionsOf(*c); !actions.empty())
      text += "complete -c orna -n '_orna_after " + std::string(c->name) + "' -a " + Quoted(Joined(actions)) + "\n";
    for (const OptionDef& o : OptionsOf(*c)) {
      const Names n = SplitNames(o.names);
      std::string line = in;
      if (!n.letter.empty()) line += " -s " + n.letter;
      if (!n.word.empty()) line += " -l " + n.word;
      switch (o.value.empty() ? ValueKind::NONE : KindOf(o)) {
        case ValueKind::WORDS:
          line += " -x -a " + Quoted(o.choices);
          break;
        case ValueKind::PORT:
          line += " -x -a '(_orna_ports)'";
          break;
        case ValueKind::FRAME_FILE:
          line += " -x -a '(__fish_complete_suffix .ent)'";
          break;
        case ValueKind::ANY_FILE:
          line += " -r -F";
          break;
        case ValueKind::NONE:
          if (!o.value.empty()) line += " -x";
          break;
      }
      text += line + " -d " + Quoted(OneLine(o.help)) + "\n";
    }
    text += in + " -a '(__fish_complete_suffix .ent)'\n";
  }
  return text;
}

// The manual page's section of every command's help, for help2man's include file.
std::string ManSection(CommandTable commands) {
  std::string text = "[COMMANDS]\n";
  for (const Command* c : commands) {
    text += ".SS \"orna " + std::string(c->name) + "\"\n.nf\n";
    for (char ch : HelpText(*c))
      text += ch == '\\' ? std::string("\\\\") : ch == '-' ? std::string("\\-") : std::string(1, ch);
    text += ".fi\n";
  }
  return text;
}

// "COM3\t/dev/ttyUSB0": each COM name and the device the settings file binds it to.
std::string BoundPorts() {
  ProfileFile settings(DefaultSettingsPath());
  const PortBindings bindings = ReadPortBindings(settings);
  std::string text;
  for (int i = 0; i < kBindablePorts; ++i) {
    const std::string name = PortName(i);
    text += name + "\t" + ChoosePort(name, bindings).device + "\n";
  }
  return text;
}

int RunCompletion(const Arguments& a, CommandIo io) {
  if (a.Positionals().size() != 1) return UsageError(a, io, "give one shell: bash, zsh or fish");
  const std::string& shell = a.Positionals()[0];
  if (shell == "bash")
    io.out << BashScript(io.commands);
  else if (shell == "zsh")
    io.out << ZshScript(io.commands);
  else if (shell == "fish")
    io.out << FishScript(io.commands);
  else if (shell == "ports")
    io.out << BoundPorts();
  else if (shell == "man")
    io.out << ManSection(io.commands);
  else
    return UsageError(a, io, shell + ": not a shell this program completes for (allowed: bash, zsh, fish)");
  return io.out.flush() ? kExitDone : kExitFailed;
}

}  // namespace

extern const Command kCompletionCommand;
const Command kCompletionCommand{
    "completion",
    "print the completion script of a shell",
    "bash|zsh|fish\n"
    "ports\n"
    "man",
    "Prints the script that completes orna's commands, options and their values in\n"
    "bash, zsh or fish, made from the same table as the help. The packages install\n"
    "what it prints; to try it at once: source <(orna completion bash). 'ports'\n"
    "prints COM1..COM8 with the device the settings file binds each to, as the\n"
    "scripts show them; 'man' the manual page's section of every command.\n",
    {},
    RunCompletion,
};

}  // namespace orna::cli
