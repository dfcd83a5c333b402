# The growth of the cost: the programs' functions at other sizes than their
# own, called by a driver of the tooling (tools/growth.cpp). Each program's
# code is built once more as a library with main renamed, compiled and linked
# as the profiled program is (the counting hook, the profiled range, the static
# link), and once more as the counting build is (--coverage -O0): the driver's
# profile and line counts are then those of the programs' own code at that size.
if(TARGET driver_steps)
  foreach(program IN LISTS programs)
    program_code(${program} ${program}_profiled_code)
    target_link_libraries(${program}_profiled_code PUBLIC profiling)
  endforeach()
  add_executable(growth tools/growth.cpp)
  list(TRANSFORM programs APPEND _profiled_code OUTPUT_VARIABLE profiled_libraries)
  target_link_libraries(growth PRIVATE ${profiled_libraries} profiling driver_steps)

  if(COVERAGE_LINKS)
    foreach(program IN LISTS programs)
      program_code(${program} ${program}_counting_code --coverage -O0)
      target_link_libraries(${program}_counting_code PRIVATE whole_functions)
    endforeach()
    add_executable(growth_counting tools/growth.cpp)
    list(TRANSFORM programs APPEND _counting_code OUTPUT_VARIABLE counting_libraries)
    target_link_libraries(growth_counting PRIVATE ${counting_libraries} driver_steps)
    target_link_options(growth_counting PRIVATE --coverage)
  endif()
endif()
