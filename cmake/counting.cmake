# The counting build: the same sources with the compiler's coverage
# instrumentation and the same whole-function flags, without the hook. The demo
# runs it beside the profiled runs and reads how often each source line ran,
# with the reader of this compiler's counts (gcov of GCC, llvm-cov gcov of
# Clang): the comparisons and exchanges inside each method. It counts; the
# profiled build times. Unoptimised (-O0, after the build type's -O2), every
# line keeps code of its own, so that each count is that of the line as
# written, not of the optimised block that holds it.
# Clang links the counts' runtime from a package of its own on some systems
# (Debian 13's libclang-rt-dev): without it there is no counting build, and
# the demo says so on its page.
if(NOT CMAKE_CROSSCOMPILING)
  string(REGEX MATCH "^[0-9]+" compiler_major "${CMAKE_CXX_COMPILER_VERSION}")
  include(${CMAKE_CURRENT_LIST_DIR}/link-check.cmake)
  links(COVERAGE_LINKS FLAGS --coverage LINK_OPTIONS --coverage SOURCE "int main() { return 0; }")
  if(NOT COVERAGE_LINKS)
    say("No counting build: --coverage does not link with this compiler here \
(for Clang, Debian's libclang-rt-${compiler_major}-dev brings its runtime)"
        "Bez sestavení, které počítá provedení řádků: --coverage se s tímto překladačem nesestaví \
(pro Clang přináší jeho běhovou knihovnu balíček libclang-rt-${compiler_major}-dev)")
  endif()
endif()
if(COVERAGE_LINKS)
  foreach(program IN LISTS programs)
    add_executable(${program}_counting ${program}/main.cpp)
    target_compile_options(${program}_counting PRIVATE --coverage -O0)
    target_link_options(${program}_counting PRIVATE --coverage)
    target_link_libraries(${program}_counting PRIVATE whole_functions)
  endforeach()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    find_program(GCOV NAMES gcov-${compiler_major} gcov)
    set(line_counter ${GCOV})
    set(line_counter_package "gcc")
  else()
    find_program(LLVM_COV NAMES llvm-cov-${compiler_major} llvm-cov)
    set(line_counter ${LLVM_COV} gcov)
    set(line_counter_package "llvm")
  endif()
endif()
