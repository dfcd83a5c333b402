# links(RESULT [FLAGS flag...] [LINK_OPTIONS option...] SOURCE text): whether
# the C++ SOURCE compiles with FLAGS and links with LINK_OPTIONS here. RESULT
# is cached as check_cxx_source_compiles caches it. Asked quietly: each caller
# says in its own words what a failed check means.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

function(links result)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE" "FLAGS;LINK_OPTIONS")
  cmake_push_check_state()
  # The compile flags are one command-line string, the link options a list.
  list(JOIN arg_FLAGS " " CMAKE_REQUIRED_FLAGS)
  set(CMAKE_REQUIRED_LINK_OPTIONS ${arg_LINK_OPTIONS})
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("${arg_SOURCE}" ${result})
  cmake_pop_check_state()
endfunction()
