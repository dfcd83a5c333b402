# Execution profiling of the programs, whatever the build type: every function
# carries the profiler's counting hook (-pg), and the programs are linked with
# the profiling runtime. PROFILING=OFF leaves out the hook alone: the
# benchmark's floor, never a build to demonstrate with.
option(PROFILING "Compile and link with the profiler's counting hook (-pg)" ON)
add_library(profiling INTERFACE)
target_link_libraries(profiling INTERFACE whole_functions)
if(PROFILING)
  # -g gives gprof the source lines for its profile by line (-l), which the
  # demo's heat maps show; it leaves the code byte for byte the same.
  target_compile_options(profiling INTERFACE -pg -g)
  target_link_options(profiling INTERFACE -pg)
endif()

# GNU ld on ELF (glibc): left to itself, the profiled text runs from the ELF
# header to an etext anywhere, glibc's histogram bins then come out a little
# under 4 bytes, gprof places them up to 2 bytes too low, and hits at a
# function's entry are charged to the symbol before it (frame_dummy); the PLT
# in that range charges the hook's own time to _init. profiled-range.ld starts
# the range at .text and ends it on a 16-byte boundary: exact 4-byte bins, and
# no hook time on any symbol. Other linkers and Windows keep their defaults.
if(PROFILING AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  separate_arguments(linker_flags UNIX_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${linker_flags} -Wl,--version
                  OUTPUT_VARIABLE linker_version ERROR_QUIET)
  if(linker_version MATCHES "GNU ld")
    target_link_options(profiling INTERFACE
      "LINKER:-T,${CMAKE_CURRENT_LIST_DIR}/profiled-range.ld")
  endif()
endif()

# Linux with glibc: the counting hook (mcount and __mcount_internal) is glibc's.
# Linked dynamically it runs inside libc.so, outside the profiled text, so its
# time, most of seqshow's run, falls in no histogram bin and the profile shows
# a tenth of the run as all of it. Linked statically (-static) the hook lies
# inside the profiled text: the histogram holds the whole run, and gprof shows
# the hook's time where it is asked for by name (it hides those symbols unless
# named). Applied where a static -pg link works (glibc's libc.a is there);
# Windows links its runtime's hook into the program anyway.
if(PROFILING AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(${CMAKE_CURRENT_LIST_DIR}/link-check.cmake)
  links(STATIC_GLIBC_PROFILING FLAGS -pg LINK_OPTIONS -static -pg
        SOURCE "#include <cstdio>\n#ifndef __GLIBC__\n#error not glibc\n#endif\nint main() { std::puts(\"\"); }")
  if(STATIC_GLIBC_PROFILING)
    target_link_options(profiling INTERFACE -static)
    set(static_link -static)
  else()
    say("No static link with glibc's profiling runtime here (Debian's libc6-dev has it): \
the counting hook's time will be missing from the profiles"
        "Statické sestavení s profilovacím během glibc tu není (má ho balíček libc6-dev): \
v profilech bude chybět čas počitadla volání")
  endif()
endif()

# MinGW-w64, the Windows builds:
#   -D__USE_MINGW_ANSI_STDIO=0 -include stdio.h
#       printf is the C runtime's own (msvcrt.dll, or the Universal C Runtime).
#       libstdc++'s headers otherwise switch to MinGW's printf, an inline
#       wrapper that the program would compile (with the counting hook, and out
#       of line under -fno-inline) as a function of its own; stdio.h included
#       first, with MinGW's printf off, keeps that out.
#   -static-libgcc -static-libstdc++
#       each .exe loads only KERNEL32.dll and the C runtime
#   -no-pie
#       the linker would otherwise mark the .exe for address-space
#       randomisation, and on Windows a relocated program leaves an empty profile
if(MINGW)
  target_compile_options(whole_functions INTERFACE -D__USE_MINGW_ANSI_STDIO=0 "SHELL:-include stdio.h")
  set(windows_link_options -static-libgcc -static-libstdc++ -no-pie)
endif()
