# A compile or link that fails (a student's typo, say) stops the build before
# the demo runs; tools/compiled.py, which runs each of them, then adds one line
# under the compiler's errors: the page shown is the previous run's, of when it
# ran. Not where another launcher (ccache, say) is already set.
if(Python3_Interpreter_FOUND AND NOT CMAKE_CROSSCOMPILING AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(failed_build ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/compiled.py
      ${CMAKE_BINARY_DIR}/profile/index.html ${CMAKE_BINARY_DIR}/locale --)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${failed_build})
  set(CMAKE_CXX_LINKER_LAUNCHER ${failed_build})
endif()
