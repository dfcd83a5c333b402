# What the tooling's drivers (tools/timed.cpp, tools/growth.cpp) call of each
# program, written by tools/steps.py from the program's main.cpp whenever it
# changes: the functions that main calls, in main's order, each called as main
# calls it. A method that a student adds and calls from main is then run,
# checked, clocked and grown like the textbook's. The drivers link
# driver_steps; the programs themselves need none of it, nor Python.
if(Python3_Interpreter_FOUND AND NOT CMAKE_CROSSCOMPILING)
  set(steps_folder ${CMAKE_BINARY_DIR}/steps)
  set(steps_headers)
  foreach(program IN LISTS programs)
    set(header ${steps_folder}/${program}_steps.h)
    add_custom_command(OUTPUT ${header}
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/steps.py ${program}
              ${PROJECT_SOURCE_DIR}/${program}/main.cpp ${PROJECT_SOURCE_DIR}/${program}/${program}.h ${header}
      DEPENDS ${PROJECT_SOURCE_DIR}/tools/steps.py ${PROJECT_SOURCE_DIR}/tools/programs/__init__.py
              ${PROJECT_SOURCE_DIR}/${program}/main.cpp ${PROJECT_SOURCE_DIR}/${program}/${program}.h
      VERBATIM)
    list(APPEND steps_headers ${header})
  endforeach()
  add_custom_target(steps DEPENDS ${steps_headers})
  add_library(driver_steps INTERFACE)
  target_include_directories(driver_steps INTERFACE ${steps_folder} ${PROJECT_SOURCE_DIR}/tools)
  add_dependencies(driver_steps steps)
endif()
