# Reads the command list of a program with subcommands from `PROGRAM --help` and
# each command's options from `PROGRAM COMMAND --help`, and writes from them
#  - COMPLETION: the bash completion of the program;
#  - ZSH_COMPLETION, FISH_COMPLETION (optional): the same for zsh and fish;
#  - MAN_INCLUDE (optional): a help2man include file with one subsection per
#    command holding that command's help text.
# Each shell completes the commands (and a command after `help`), a command's
# actions and options, and an option's value: the words an option's help lists
# ("single, a or b", "params, frames or all"), the port names and the serial
# devices for a PORT, frame files for a FILE.ent, any file for another FILE or
# PATH, nothing for a number. Everything else is a file, frame files first.
# A help text that cannot be read leaves that part out; the build goes on.
#
#   cmake -DPROGRAM=path -DNAME=orna -DCOMPLETION=file [-DZSH_COMPLETION=file]
#         [-DFISH_COMPLETION=file] [-DMAN_INCLUDE=file] -P write_command_help.cmake
#
# The help texts it understands: a line ending in "commands:" (any case) opens
# the command list, one "  NAME  description" line per command (one to four
# blanks in), up to a blank line; an option is a word starting with "-" or "--"
# wherever the text names it (option lines such as "  -x, --long=VALUE  text",
# usage lines). An option line's text may go on in lines indented further.
cmake_minimum_required(VERSION 3.25)  # empty list items are items
foreach(required PROGRAM NAME COMPLETION)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "write_command_help.cmake: ${required} is not set")
  endif()
endforeach()

# Runs the program with the given arguments; its help text into `out`: what it
# printed on standard output, or on standard error when that is all it printed.
function(read_help out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "${PROGRAM}" ${ARGN}
    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 30)
  if(text STREQUAL "")
    set(text "${errors}")
  endif()
  if(NOT status EQUAL 0)
    set(text "")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The help text as a CMake list of lines (semicolons kept out of the way).
function(split_lines text out)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(parse_commands text out)
  split_lines("${text}" lines)
  set(commands "")
  set(in_list FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "[Cc][Oo][Mm][Mm][Aa][Nn][Dd][Ss]:[ \t]*$")
      set(in_list TRUE)
    elseif(in_list AND line MATCHES "^[ \t]*$")
      set(in_list FALSE)
    elseif(in_list AND line MATCHES "^ [ ]?[ ]?[ ]?([a-z][a-z0-9_-]*)([ \t]|$)")
      # A command stands a few blanks in; a description wrapped onto the next
      # line stands further in.
      list(APPEND commands "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES commands)
  set(${out} "${commands}" PARENT_SCOPE)
endfunction()

# Every option the help text names: in its option lines and in its usage lines
# ("[-o OUT.json]", "--port P", "--what params|frames|all").
function(parse_options text out)
  # Brackets would also group list items for CMake: blanks in their place.
  string(REGEX REPLACE "[][(),|]" " " text "${text}")
  string(REGEX MATCHALL "(^|[ \t\n])--?[A-Za-z][A-Za-z0-9_-]*" found "${text}")
  set(options "")
  foreach(option IN LISTS found)
    string(REGEX REPLACE "^[^-]+" "" option "${option}")
    list(APPEND options "${option}")
  endforeach()
  list(APPEND options --help)
  list(REMOVE_DUPLICATES options)
  set(${out} "${options}" PARENT_SCOPE)
endfunction()

# The actions of a command that has some, as its usage lines name them after it
# ("orna remote read  --port P" makes "read" an action of "remote").
function(parse_actions text command out)
  string(REGEX MATCHALL "${NAME} ${command} +[a-z][a-z0-9_-]*" found "${text}")
  set(actions "")
  foreach(usage IN LISTS found)
    string(REGEX REPLACE "^.* " "" action "${usage}")
    list(APPEND actions "${action}")
  endforeach()
  list(REMOVE_DUPLICATES actions)
  set(${out} "${actions}" PARENT_SCOPE)
endfunction()

# Text for a roff no-fill block: backslashes and lines starting with a control
# character must not be read as requests.
function(roff_literal text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The summary of each command in the command list, as "NAME=text" items.
function(parse_summaries text out)
  split_lines("${text}" lines)
  set(summaries "")
  set(in_list FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "[Cc][Oo][Mm][Mm][Aa][Nn][Dd][Ss]:[ \t]*$")
      set(in_list TRUE)
    elseif(in_list AND line MATCHES "^[ \t]*$")
      set(in_list FALSE)
    elseif(in_list AND line MATCHES "^ [ ]?[ ]?[ ]?([a-z][a-z0-9_-]*)[^ ]*  +(.*)$")
      list(APPEND summaries "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${summaries}" PARENT_SCOPE)
endfunction()

# What the value of an option is, from its value name and its text:
# "words:a b c", port, ent, file, or none (a number, an address).
function(value_kind value help out)
  string(REGEX REPLACE "[ \t]+" " " help "${help}")
  if(value STREQUAL "")
    set(kind "")
  elseif(value MATCHES "^PORT$")
    set(kind port)
  elseif(value MATCHES "\\.ent$")
    set(kind ent)
  elseif(help MATCHES "^([^ ,:]+(, [^ ,:]+)* or [^ ,:]+)")
    string(REPLACE " or " ", " words "${CMAKE_MATCH_1}")
    string(REPLACE ", " " " words "${words}")
    set(kind "words:${words}")
  elseif(value MATCHES "FILE|PATH|\\.")
    set(kind file)
  else()
    set(kind none)
  endif()
  set(${out} "${kind}" PARENT_SCOPE)
endfunction()

# The option lines of a help text ("  -o, --output=FILE  text", the text maybe
# going on in lines indented further), as items "-o|--output|kind|text" with the
# text's first line; a missing name is empty.
function(parse_option_lines text out)
  split_lines("${text}" lines)
  set(items "")
  set(short "")
  set(long "")
  set(value "")
  set(help "")
  set(first "")
  set(open FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^  ? ? ? ? ? ?(-[A-Za-z0-9], )?(--?[A-Za-z][A-Za-z0-9_-]*)([= ]([A-Za-z][A-Za-z0-9._]*))?(  +(.*))?$")
      set(matched_short "${CMAKE_MATCH_1}")
      set(matched_long "${CMAKE_MATCH_2}")
      set(matched_value "${CMAKE_MATCH_4}")
      set(matched_help "${CMAKE_MATCH_6}")
      if(open)
        value_kind("${value}" "${help}" kind)
        list(APPEND items "${short}|${long}|${kind}|${first}")
      endif()
      set(open TRUE)
      set(short "")
      set(long "${matched_long}")
      set(value "${matched_value}")
      set(help "${matched_help}")
      # The item's separators, and the list's, stay out of the text.
      string(REGEX REPLACE "[|;\\]" "/" first "${matched_help}")
      if(matched_short)
        string(SUBSTRING "${matched_short}" 0 2 short)
      endif()
      if(NOT long MATCHES "^--")
        set(short "${long}")
        set(long "")
      endif()
    elseif(open AND line MATCHES "^        +([^ -].*)$")
      string(APPEND help " ${CMAKE_MATCH_1}")
    else()
      if(open)
        value_kind("${value}" "${help}" kind)
        list(APPEND items "${short}|${long}|${kind}|${first}")
      endif()
      set(open FALSE)
    endif()
  endforeach()
  if(open)
    value_kind("${value}" "${help}" kind)
    list(APPEND items "${short}|${long}|${kind}|${first}")
  endif()
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# A text in single quotes for the shells (bash, zsh, fish).
function(single_quoted text out)
  string(REPLACE "'" "'\\''" text "${text}")
  set(${out} "'${text}'" PARENT_SCOPE)
endfunction()
function(fish_quoted text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "'" "\\'" text "${text}")
  set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

read_help(top_help --help)
parse_commands("${top_help}" commands)
parse_summaries("${top_help}" summaries)
parse_options("${top_help}" top_options)
parse_option_lines("${top_help}" top_option_lines)
if(NOT commands)
  message(WARNING "no command list in `${NAME} --help`; the completion offers only files")
endif()

string(MAKE_C_IDENTIFIER "_${NAME}" function)
list(JOIN commands " " command_words)
list(JOIN top_options " " top_words)
set(cases "")
set(value_cases "")
set(man "")
set(fish "")
foreach(summary IN LISTS summaries)
  string(REGEX MATCH "^[^=]*" command "${summary}")
  string(REGEX REPLACE "^[^=]*=" "" text "${summary}")
  fish_quoted("${text}" text)
  string(APPEND fish "complete -c ${NAME} -n '${function}_at_command' -a ${command} -d ${text}\n")
endforeach()
foreach(item IN LISTS top_option_lines)
  string(REPLACE "|" ";" fields "${item}")
  list(GET fields 0 short)
  list(GET fields 1 long)
  list(GET fields 3 text)
  set(names "")
  if(short)
    string(SUBSTRING "${short}" 1 1 letter)
    string(APPEND names " -s ${letter}")
  endif()
  if(long)
    string(SUBSTRING "${long}" 2 -1 word)
    string(APPEND names " -l ${word}")
  endif()
  fish_quoted("${text}" text)
  string(APPEND fish "complete -c ${NAME} -n '${function}_at_command'${names} -d ${text}\n")
endforeach()
if(commands)
  string(APPEND fish "complete -c ${NAME} -n '${function}_after help' -a '${command_words}'\n")
endif()
foreach(command IN LISTS commands)
  read_help(command_help ${command} --help)
  parse_options("${command_help}" command_options)
  parse_actions("${command_help}" ${command} command_actions)
  parse_option_lines("${command_help}" option_lines)
  list(JOIN command_options " " words)
  list(JOIN command_actions " " actions)
  string(APPEND cases "    ${command}) options=\"${words}\" actions=\"${actions}\" ;;\n")
  if(command_actions)
    string(APPEND fish "complete -c ${NAME} -n '${function}_after ${command}' -a '${actions}'\n")
  endif()
  foreach(item IN LISTS option_lines)
    string(REPLACE "|" ";" fields "${item}")
    list(GET fields 0 short)
    list(GET fields 1 long)
    list(GET fields 2 kind)
    list(GET fields 3 text)
    set(patterns "")
    set(names "")
    if(short)
      list(APPEND patterns "${command}:${short}")
      string(SUBSTRING "${short}" 1 1 letter)
      string(APPEND names " -s ${letter}")
    endif()
    if(long)
      list(APPEND patterns "${command}:${long}")
      string(SUBSTRING "${long}" 2 -1 word)
      string(APPEND names " -l ${word}")
    endif()
    list(JOIN patterns "|" patterns)
    fish_quoted("${text}" text)
    set(fish_value "")
    if(kind MATCHES "^words:(.*)")
      single_quoted("${CMAKE_MATCH_1}" values)
      string(APPEND value_cases "    ${patterns}) kind=words values=${values} ;;\n")
      # fish expands the words: a parenthesis would run a command.
      string(REGEX REPLACE "([()])" "\\\\\\1" values "${CMAKE_MATCH_1}")
      fish_quoted("${values}" values)
      set(fish_value " -x -a ${values}")
    elseif(kind)
      string(APPEND value_cases "    ${patterns}) kind=${kind} ;;\n")
      if(kind STREQUAL "port")
        set(fish_value " -x -a '(${function}_ports)'")
      elseif(kind STREQUAL "ent")
        set(fish_value " -x -a '(__fish_complete_suffix .ent)'")
      elseif(kind STREQUAL "file")
        set(fish_value " -r -F")
      else()
        set(fish_value " -x")
      endif()
    endif()
    string(APPEND fish "complete -c ${NAME} -n '${function}_in ${command}'${names}${fish_value} -d ${text}\n")
  endforeach()
  # Options that only the usage lines name.
  foreach(option IN LISTS command_options)
    string(FIND "${option_lines}" "|${option}|" at_long)
    string(FIND "${option_lines}" "${option}|" at_short)
    if(at_long EQUAL -1 AND NOT (option MATCHES "^-[A-Za-z0-9]$" AND at_short GREATER -1))
      if(option MATCHES "^--(.*)")
        string(APPEND fish "complete -c ${NAME} -n '${function}_in ${command}' -l ${CMAKE_MATCH_1}\n")
      elseif(option MATCHES "^-(.)$")
        string(APPEND fish "complete -c ${NAME} -n '${function}_in ${command}' -s ${CMAKE_MATCH_1}\n")
      endif()
    endif()
  endforeach()
  string(APPEND fish "complete -c ${NAME} -n '${function}_in ${command}' -a '(__fish_complete_suffix .ent)'\n")
  if(command_help)
    roff_literal("${command_help}" literal)
    string(APPEND man ".SS \"${NAME} ${command}\"\n.nf\n${literal}.fi\n")
  endif()
endforeach()
if(NOT commands)
  string(APPEND fish "complete -c ${NAME} -a '(__fish_complete_suffix .ent)'\n")
endif()

file(WRITE "${COMPLETION}"
"# bash completion for ${NAME}, made from its --help texts when it was built.
${function}_value_kind()
{
  case \$1:\$2 in
${value_cases}    *) return 1 ;;
  esac
}

# Frame files (and folders) first; every file when none matches.
${function}_files()
{
  compopt -o filenames 2>/dev/null
  local ent=()
  [[ \$1 != file ]] && mapfile -t ent < <(compgen -f -X '!*.ent' -- \"\$cur\")
  if ((\${#ent[@]})); then
    mapfile -t COMPREPLY < <({ printf '%s\\n' \"\${ent[@]}\"; compgen -d -- \"\$cur\"; } | sort -u)
  else
    mapfile -t COMPREPLY < <(compgen -f -- \"\$cur\")
  fi
}

${function}()
{
  local cur=\${COMP_WORDS[COMP_CWORD]} prev=\"\"
  local command=\"\" at=0 options=\"\" actions=\"\" option=\"\" kind=\"\" values=\"\" i
  ((COMP_CWORD > 0)) && prev=\${COMP_WORDS[COMP_CWORD - 1]}
  for ((i = 1; i < COMP_CWORD; i++)); do
    case \${COMP_WORDS[i]} in
      -*) ;;
      *) command=\${COMP_WORDS[i]}; at=\$i; break ;;
    esac
  done
  case \$command in
    \"\") options=\"${top_words}\" ;;
${cases}  esac
  # The value of an option: --opt VALUE, --opt=VALUE (one word, or three where
  # bash breaks words at '=').
  local prefix=\"\"
  if [[ \$cur == --*=* ]]; then
    option=\${cur%%=*} cur=\${cur#*=} prefix=\${option}=
  elif [[ \$cur == = ]]; then
    option=\$prev cur=\"\"
  elif [[ \$prev == = ]] && ((COMP_CWORD > 1)); then
    option=\${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ \$prev == -* && \$cur != -* ]]; then
    option=\$prev
  fi
  if [[ -n \$command && -n \$option ]] && ${function}_value_kind \"\$command\" \"\$option\"; then
    case \$kind in
      words)
        local word
        COMPREPLY=()
        for word in \$(compgen -W \"\$values\" -- \"\$cur\"); do
          printf -v word '%q' \"\$word\"
          COMPREPLY+=(\"\$word\")
        done ;;
      port)
        local ports=(COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8) device
        for device in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*; do
          [[ -e \$device ]] && ports+=(\"\$device\")
        done
        mapfile -t COMPREPLY < <(compgen -W \"\${ports[*]}\" -- \"\$cur\") ;;
      ent | file) ${function}_files \$kind ;;
      *) COMPREPLY=() ;;
    esac
    # Where bash did not break the word at '=', the reply keeps the option.
    [[ -n \$prefix ]] && COMPREPLY=(\"\${COMPREPLY[@]/#/\$prefix}\")
    return
  fi
  if [[ -z \$command && \$cur != -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W \"${command_words}\" -- \"\$cur\")
  elif [[ \$command == help ]]; then
    COMPREPLY=()
    ((COMP_CWORD == at + 1)) && mapfile -t COMPREPLY < <(compgen -W \"${command_words}\" -- \"\$cur\")
  elif [[ \$cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W \"\$options\" -- \"\$cur\")
  elif [[ -n \$actions ]] && ((COMP_CWORD == at + 1)); then
    mapfile -t COMPREPLY < <(compgen -W \"\$actions\" -- \"\$cur\")
  else
    ${function}_files any
  fi
}
complete -F ${function} ${NAME}
")

if(DEFINED ZSH_COMPLETION)
  file(WRITE "${ZSH_COMPLETION}"
"#compdef ${NAME}
# zsh completion for ${NAME}, made from its --help texts when it was built.
${function}_value_kind()
{
  case \$1:\$2 in
${value_cases}    *) return 1 ;;
  esac
}

${function}()
{
  local cur=\${words[CURRENT]} prev=\${words[CURRENT-1]}
  local command=\"\" at=0 options=\"\" actions=\"\" option=\"\" kind=\"\" values=\"\" i
  for ((i = 2; i < CURRENT; i++)); do
    case \${words[i]} in
      -*) ;;
      *) command=\${words[i]}; at=\$i; break ;;
    esac
  done
  case \$command in
    \"\") options=\"${top_words}\" ;;
${cases}  esac
  if [[ \$cur == --*=* ]]; then
    option=\${cur%%=*}
    compset -P '*='
  elif [[ \$prev == -* && \$cur != -* ]]; then
    option=\$prev
  fi
  if [[ -n \$command && -n \$option ]] && ${function}_value_kind \"\$command\" \"\$option\"; then
    case \$kind in
      words) compadd -- \${=values} ;;
      port) compadd -- COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 \\
              /dev/serial/by-id/*(N) /dev/ttyUSB*(N) /dev/ttyACM*(N) /dev/ttyS*(N) ;;
      ent) _files -g '*.ent' || _files ;;
      file) _files ;;
    esac
    return
  fi
  if [[ -z \$command && \$cur != -* ]]; then
    compadd -- ${command_words}
  elif [[ \$command == help ]]; then
    ((CURRENT == at + 1)) && compadd -- ${command_words}
  elif [[ \$cur == -* ]]; then
    compadd -- \${=options}
  elif [[ -n \$actions ]] && ((CURRENT == at + 1)); then
    compadd -- \${=actions}
  else
    _files -g '*.ent' || _files
  fi
}

${function} \"\$@\"
")
endif()

if(DEFINED FISH_COMPLETION)
  file(WRITE "${FISH_COMPLETION}"
"# fish completion for ${NAME}, made from its --help texts when it was built.
# The command: the first word after the program that is not an option.
function ${function}_command
    for word in (commandline -opc)[2..-1]
        string match -q -- '-*' \$word; or begin
            echo \$word
            return 0
        end
    end
    return 1
end
function ${function}_at_command
    not ${function}_command >/dev/null
end
function ${function}_in
    set -l command (${function}_command)
    test \"\$command\" = \$argv[1]
end
# Right after the command: its action, or the command after `help`.
function ${function}_after
    set -l words (commandline -opc)
    ${function}_in \$argv[1]; and test \"\$words[-1]\" = \$argv[1]
end
function ${function}_ports
    printf '%s\\n' COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8
    for device in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*
        echo \$device
    end
end
complete -c ${NAME} -f
${fish}")
endif()

if(DEFINED MAN_INCLUDE)
  if(man)
    file(WRITE "${MAN_INCLUDE}" "[COMMANDS]\n${man}")
  else()
    file(WRITE "${MAN_INCLUDE}" "")
  endif()
endif()
