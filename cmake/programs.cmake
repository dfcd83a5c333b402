# program_code(PROGRAM TARGET [OPTION...]): the program's code built into the
# static library TARGET with main renamed PROGRAM_main, compiled with the
# options given, so that a unit test or a driver of the tooling calls the very
# same functions as the program. Whoever declares it links it.
function(program_code program target)
  add_library(${target} STATIC ${program}/main.cpp)
  target_compile_definitions(${target} PRIVATE main=${program}_main)
  target_include_directories(${target} PUBLIC ${program})
  if(ARGN)
    target_compile_options(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Each program is one source file. Its code is also built into a library with
# main renamed, so that the unit tests call the very same functions, compiled
# the same way but without the counting hook, which would only slow them.
foreach(program IN LISTS programs)
  add_executable(${program} ${program}/main.cpp)
  target_link_libraries(${program} PRIVATE profiling)
  target_link_options(${program} PRIVATE ${windows_link_options})

  program_code(${program} ${program}_code)
  target_link_libraries(${program}_code PRIVATE whole_functions)
endforeach()

# The same programs without the counting hook, compiled and linked as the
# profiled ones otherwise are, to run by hand beside the profiled ones.
# valgrind's branch simulator runs sortshow_unhooked: with the profiling
# timer's signal, which valgrind delivers late, a run under valgrind can
# receive it after the profile's writer has restored its default action, and
# die of it. -g gives the simulator the lines. (What the hook costs the demo
# measures against the clocked functions, tools/timed.cpp.)
foreach(program IN LISTS programs)
  add_executable(${program}_unhooked ${program}/main.cpp)
  target_compile_options(${program}_unhooked PRIVATE -g)
  target_link_libraries(${program}_unhooked PRIVATE whole_functions)
  target_link_options(${program}_unhooked PRIVATE ${static_link} ${windows_link_options})
endforeach()

# What an ordinary profiling build shows, for the demo's comparison: the same
# sources compiled the way gprof tutorials do it, -O2 -pg and nothing else.
# Never a build to demonstrate with: its profiles lose calls.
if(NOT CMAKE_CROSSCOMPILING)
  foreach(program IN LISTS programs)
    add_executable(${program}_ordinary ${program}/main.cpp)
    target_compile_options(${program}_ordinary PRIVATE -O2 -pg)
    target_link_options(${program}_ordinary PRIVATE -pg)
  endforeach()
endif()

# Every time the demo states is clocked without the profiler, by a driver of
# the tooling's own that repeats calls of the programs' functions on fresh
# copies of their data: the same code as the programs' without the hook. The
# programs themselves time nothing.
if(TARGET driver_steps)
  # Linked as the profiled programs are (statically with glibc): valgrind's
  # branch simulator then starts the driver in a fraction of the time.
  add_executable(timed tools/timed.cpp)
  list(TRANSFORM programs APPEND _code OUTPUT_VARIABLE code_libraries)
  target_link_libraries(timed PRIVATE ${code_libraries} driver_steps)
  target_link_options(timed PRIVATE ${static_link})

  # The same code placed otherwise in memory, twice: every function and loop
  # starting on a 64-byte boundary (aligned), and the default alignment with
  # 40 bytes of a function that nothing calls ahead of the code (shifted). The
  # demo clocks a few cases in all three drivers, round by round, and states
  # how far the placement alone moved their times (a loop that straddles a
  # 64-byte line can run 40 % slower, on GCC and Clang alike).
  set(placement_aligned -falign-functions=64 -falign-loops=64)
  set(placement_shifted "SHELL:-include ${PROJECT_SOURCE_DIR}/tools/shifted.h")
  foreach(placement IN ITEMS aligned shifted)
    foreach(program IN LISTS programs)
      program_code(${program} ${program}_${placement}_code ${placement_${placement}})
      target_link_libraries(${program}_${placement}_code PRIVATE whole_functions)
    endforeach()
    add_executable(timed_${placement} tools/timed.cpp)
    list(TRANSFORM programs APPEND _${placement}_code OUTPUT_VARIABLE placed_libraries)
    target_link_libraries(timed_${placement} PRIVATE ${placed_libraries} driver_steps)
    target_link_options(timed_${placement} PRIVATE ${static_link})
  endforeach()
endif()
