# Hardened release builds: the flags Debian builds its own packages with (fortified
# string and memory calls, stack protector, format checks, read-only relocations
# resolved at start-up) plus position-independent executables. Only for the release
# configurations, and never together with the sanitizers, which bring their own
# instrumentation and cannot be combined with fortified calls.
if(ORNA_SANITIZE OR ORNA_TSAN)
  return()
endif()

# The flags of the hardening features only: the build type keeps choosing the
# optimisation level and the debug information.
set(ORNA_HARDENING_FLAG_PATTERN
  "^(-D_FORTIFY_SOURCE=.*|-fstack-protector.*|-fstack-clash-protection|-fcf-protection.*|-mbranch-protection=.*|-Wformat.*|-Werror=format-security|-Wl,-z,.*)$")

function(orna_debian_build_flags variable out)
  set(flags "")
  find_program(ORNA_DPKG_BUILDFLAGS dpkg-buildflags)
  if(ORNA_DPKG_BUILDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${ORNA_DPKG_BUILDFLAGS} --get ${variable}
      OUTPUT_VARIABLE raw OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0)
      separate_arguments(raw UNIX_COMMAND "${raw}")
      foreach(flag IN LISTS raw)
        if(flag MATCHES "${ORNA_HARDENING_FLAG_PATTERN}")
          list(APPEND flags "${flag}")
        endif()
      endforeach()
    endif()
  endif()
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

orna_debian_build_flags(CPPFLAGS hardening_cpp)
orna_debian_build_flags(CXXFLAGS hardening_cxx)
orna_debian_build_flags(LDFLAGS hardening_ld)
if(NOT hardening_cpp AND NOT hardening_cxx AND NOT hardening_ld)
  # Not on Debian: the same features by hand.
  set(hardening_cpp -D_FORTIFY_SOURCE=2)
  set(hardening_cxx -fstack-protector-strong -Wformat -Werror=format-security)
  set(hardening_ld -Wl,-z,relro -Wl,-z,now)
endif()

# Windows' linker has no ELF relocation options. mingw-w64 keeps the stack
# protector's and the fortified calls' runtime in libssp, which the compiler links
# when the flag is given at link time too.
if(WIN32)
  list(FILTER hardening_ld EXCLUDE REGEX "^-Wl,-z,")
  list(APPEND hardening_ld -fstack-protector-strong)
endif()

set(release_configs "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
foreach(flag IN LISTS hardening_cpp hardening_cxx)
  add_compile_options("$<${release_configs}:${flag}>")
endforeach()
foreach(flag IN LISTS hardening_ld)
  add_link_options("$<${release_configs}:${flag}>")
endforeach()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
