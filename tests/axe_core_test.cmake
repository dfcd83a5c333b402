# The configure's check of the axe-core tarball: one whose SHA-512 is not the
# registry's is refused, no axe.min.js is taken out of it, and the reason is
# one line. The tarball here is made on the spot, with an axe.min.js of its own.
#
#     cmake -DSOURCE=CHECKOUT -DSCRATCH=FOLDER -P axe_core_test.cmake
include(${SOURCE}/cmake/axe-core.cmake)
set(CMAKE_BINARY_DIR ${SCRATCH})
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/made/package)
file(WRITE ${SCRATCH}/made/package/axe.min.js "window.axe = {};\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${SCRATCH}/changed.tgz package
                WORKING_DIRECTORY ${SCRATCH}/made)
set(axe_core_tarball "file://${SCRATCH}/changed.tgz")
axe_core(found)
if(found OR EXISTS "${SCRATCH}/axe-core-${axe_core_version}/package/axe.min.js")
  message(FATAL_ERROR "a tarball whose SHA-512 is not the registry's was taken: ${found}")
endif()
if(NOT axe_core_why STREQUAL "file://${SCRATCH}/changed.tgz: its SHA-512 is not the registry's")
  message(FATAL_ERROR "refused, but not said in one clear line: ${axe_core_why}")
endif()
message(NOTICE "${axe_core_why}")
