# Reads the command list of a program with subcommands from `PROGRAM --help` and
# each command's options from `PROGRAM COMMAND --help`, and writes from them
#  - COMPLETION: the bash completion of the program (commands, then each
#    command's actions and options, files everywhere else);
#  - MAN_INCLUDE (optional): a help2man include file with one subsection per
#    command holding that command's help text.
# A help text that cannot be read leaves that part out; the build goes on.
#
#   cmake -DPROGRAM=path -DNAME=orna -DCOMPLETION=file [-DMAN_INCLUDE=file]
#         -P write_command_help.cmake
#
# The help texts it understands: a line ending in "commands:" (any case) opens
# the command list, one "  NAME  description" line per command (one to four
# blanks in), up to a blank line; an option is a word starting with "-" or "--" wherever the text names
# it (option lines such as "  -x, --long=VALUE  text", usage lines).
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

read_help(top_help --help)
parse_commands("${top_help}" commands)
parse_options("${top_help}" top_options)
if(NOT commands)
  message(WARNING "no command list in `${NAME} --help`; the completion offers only files")
endif()

string(MAKE_C_IDENTIFIER "_${NAME}" function)
list(JOIN commands " " command_words)
list(JOIN top_options " " top_words)
set(cases "")
set(man "")
foreach(command IN LISTS commands)
  read_help(command_help ${command} --help)
  parse_options("${command_help}" command_options)
  parse_actions("${command_help}" ${command} command_actions)
  list(JOIN command_options " " words)
  list(JOIN command_actions " " actions)
  string(APPEND cases "    ${command}) options=\"${words}\" actions=\"${actions}\" ;;\n")
  if(command_help)
    roff_literal("${command_help}" literal)
    string(APPEND man ".SS \"${NAME} ${command}\"\n.nf\n${literal}.fi\n")
  endif()
endforeach()

file(WRITE "${COMPLETION}"
"# bash completion for ${NAME}, made from its --help texts when it was built.
${function}()
{
  local cur=\${COMP_WORDS[COMP_CWORD]}
  local command=\"\" at=0 options=\"\" actions=\"\" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case \${COMP_WORDS[i]} in
      -*) ;;
      *) command=\${COMP_WORDS[i]}; at=\$i; break ;;
    esac
  done
  case \$command in
    \"\") options=\"${top_words}\" ;;
${cases}  esac
  if [[ -z \$command && \$cur != -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W \"${command_words}\" -- \"\$cur\")
  elif [[ \$cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W \"\$options\" -- \"\$cur\")
  elif [[ -n \$actions ]] && ((COMP_CWORD == at + 1)); then
    mapfile -t COMPREPLY < <(compgen -W \"\$actions\" -- \"\$cur\")
  else
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- \"\$cur\")
  fi
}
complete -F ${function} ${NAME}
")

if(DEFINED MAN_INCLUDE)
  if(man)
    file(WRITE "${MAN_INCLUDE}" "[COMMANDS]\n${man}")
  else()
    file(WRITE "${MAN_INCLUDE}" "")
  endif()
endif()
