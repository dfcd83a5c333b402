# gprof of the same binutils as the build's objdump: i686-w64-mingw32-gprof
# when cross-building for Windows.
get_filename_component(binutils_prefix "${CMAKE_OBJDUMP}" NAME)
string(REGEX REPLACE "objdump(\\.exe)?$" "" binutils_prefix "${binutils_prefix}")
find_program(GPROF NAMES ${binutils_prefix}gprof gprof)
# objdump of the same binutils as gprof (Clang's own llvm-objdump reads no
# decoded line table): the demo reads the profiled programs' line tables with it.
get_filename_component(gprof_folder "${GPROF}" DIRECTORY)
get_filename_component(gprof_name "${GPROF}" NAME)
string(REPLACE "gprof" "objdump" gprof_objdump_name "${gprof_name}")
set(gprof_objdump "${gprof_folder}/${gprof_objdump_name}")

# The demonstration: both programs run, each in a folder of its own under
# profile/, their profiles read with gprof and set beside the theory in
# profile/summary.md, profile/summary.svg and the page profile/index.html.
# It needs Python 3 and gprof, and Graphviz for the page's call graphs; not
# the test tools.
# The page and the summary speak the locale's language, English or Czech; the
# Czech comes from the gettext catalogue po/cs.po, compiled here with msgfmt.
find_program(MSGFMT msgfmt)
set(catalogue ${CMAKE_BINARY_DIR}/locale/cs/LC_MESSAGES/report.mo)
if(MSGFMT)
  add_custom_command(OUTPUT ${catalogue}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/cs/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${catalogue} ${PROJECT_SOURCE_DIR}/po/cs.po
    DEPENDS ${PROJECT_SOURCE_DIR}/po/cs.po
    VERBATIM)
  add_custom_target(catalogues ALL DEPENDS ${catalogue})
else()
  add_custom_target(catalogues)
endif()
string(REPLACE "GNU" "GCC" compiler_name "${CMAKE_CXX_COMPILER_ID}")
# A run of a program past this many seconds is stopped, and the demo with it: a
# method changed into an endless loop ends there (the textbook's take a second
# or two).
set(DEMO_TIME_LIMIT 60 CACHE STRING "Seconds that one run of a program may take in the demo")
set(report_command ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/report.py --gprof ${GPROF}
    --locale-dir ${CMAKE_BINARY_DIR}/locale --time-limit ${DEMO_TIME_LIMIT}
    "--build=${compiler_name} ${CMAKE_CXX_COMPILER_VERSION}, ${CMAKE_SYSTEM_PROCESSOR} ${CMAKE_SYSTEM_NAME}")

# Each program's builds, in the programs' order: the targets that the demo
# depends on, and the files and objects that the report is given.
set(profiled_files)
set(ordinary_targets)
set(ordinary_files)
set(unhooked_targets)
set(unhooked_files)
set(counting_files)
set(counting_objects)
foreach(program IN LISTS programs)
  list(APPEND profiled_files $<TARGET_FILE:${program}>)
  list(APPEND ordinary_targets ${program}_ordinary)
  list(APPEND ordinary_files $<TARGET_FILE:${program}_ordinary>)
  list(APPEND unhooked_targets ${program}_unhooked)
  list(APPEND unhooked_files $<TARGET_FILE:${program}_unhooked>)
  list(APPEND counting_files $<TARGET_FILE:${program}_counting>)
  list(APPEND counting_objects $<TARGET_OBJECTS:${program}_counting>)
  list(APPEND source_files ${PROJECT_SOURCE_DIR}/${program}/main.cpp)
endforeach()

# valgrind's branch simulator counts the mispredicted branches of each method;
# objdump reads the profiled programs' line tables for the heat maps.
find_program(VALGRIND valgrind)
set(report_programs --ordinary ${ordinary_files}
    --unhooked ${unhooked_files} --timed $<TARGET_FILE:timed>
    --timed-placed $<TARGET_FILE:timed_aligned> $<TARGET_FILE:timed_shifted>
    --objdump ${gprof_objdump} --valgrind-package valgrind --sources ${source_files})
if(VALGRIND)
  list(APPEND report_programs --valgrind ${VALGRIND})
endif()
# Where Linux lets perf read the processor's own counters, their count of the
# mispredicted branches stands beside the simulator's.
find_program(PERF perf)
if(PERF)
  list(APPEND report_programs --perf ${PERF})
endif()
# The growth: the same functions at smaller sizes, profiled and counted (cmake/growth.cmake).
list(APPEND report_programs --growth $<TARGET_FILE:growth>)
set(counting_targets)
if(COVERAGE_LINKS)
  list(APPEND report_programs --growth-counting $<TARGET_FILE:growth_counting> --growth-counts)
  foreach(program IN LISTS programs)
    list(APPEND report_programs $<TARGET_OBJECTS:${program}_counting_code>)
  endforeach()
  list(TRANSFORM programs APPEND _counting OUTPUT_VARIABLE counting_targets)
  list(APPEND counting_targets growth_counting)
  list(APPEND report_programs --counting ${counting_files}
       --counts ${counting_objects}
       --line-counter-package ${line_counter_package})
  foreach(word IN LISTS line_counter)
    list(APPEND report_programs "--line-counter=${word}")
  endforeach()
endif()
list(APPEND report_programs ${profiled_files})
if(Python3_Interpreter_FOUND AND GPROF AND NOT CMAKE_CROSSCOMPILING)
  add_custom_target(demo
    COMMAND ${report_command} --out ${CMAKE_BINARY_DIR}/profile ${report_programs}
    DEPENDS ${programs} ${ordinary_targets} ${unhooked_targets} timed timed_aligned timed_shifted growth
            ${counting_targets} catalogues
    USES_TERMINAL
    VERBATIM)
else()
  set(demo_needs "The demo runs the programs where they are built and needs Python 3 and gprof: \
sudo apt-get install python3 binutils")
  if(czech_terminal)
    set(demo_needs "Ukázka spouští programy tam, kde jsou sestavené, a potřebuje Python 3 a gprof: \
sudo apt-get install python3 binutils")
  endif()
  add_custom_target(demo
    COMMAND ${CMAKE_COMMAND} -E echo "${demo_needs}"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
