# axe-core, the page's accessibility check, is one file: axe.min.js of the
# npm registry's published tarball. The configure fetches the pinned
# version's tarball once into the build folder, checks it against the
# registry's integrity value kept here, and takes the file out of it: no npm,
# nothing in the home folder. Where the registry cannot be reached, AXE_CORE
# names a copy of the file.
include_guard(GLOBAL)

set(axe_core_version 4.14.1)
set(axe_core_tarball "https://registry.npmjs.org/axe-core/-/axe-core-${axe_core_version}.tgz")
# The registry's "dist.integrity" of that tarball, and the same SHA-512 in hex
# as CMake compares it; the report's tests hold the two to each other.
set(axe_core_integrity
    "sha512-FHfa+lmNjQZfJz1q8wKqIDwC6DExcHt/pkjNQb09a3NPjCKg2rhu5qb2S4r76ASyFNNtuFooJpZe37OgudVGtQ==")
set(axe_core_sha512
    "1477dafa598d8d065f273d6af302aa203c02e83131707b7fa648cd41bd3d6b734f8c22a0dab86ee6a6f64b8afbe804b214d36db85a2826965edfb3a0b9d546b5")
set(AXE_CORE "" CACHE FILEPATH "axe.min.js of axe-core ${axe_core_version}, where the configure cannot fetch it")

# axe_core(RESULT): the path of axe.min.js, fetched where needed; empty, with
# the reason in axe_core_why, where there is none.
function(axe_core result)
  set(${result} "" PARENT_SCOPE)
  if(AXE_CORE)
    if(EXISTS "${AXE_CORE}" AND NOT IS_DIRECTORY "${AXE_CORE}")
      set(${result} "${AXE_CORE}" PARENT_SCOPE)
    else()
      set(axe_core_why "AXE_CORE=${AXE_CORE}: no file" PARENT_SCOPE)
    endif()
    return()
  endif()
  set(folder "${CMAKE_BINARY_DIR}/axe-core-${axe_core_version}")
  set(script "${folder}/package/axe.min.js")
  if(NOT EXISTS "${script}")
    set(tarball "${folder}.tgz")
    file(DOWNLOAD "${axe_core_tarball}" "${tarball}" STATUS status TIMEOUT 120 INACTIVITY_TIMEOUT 30)
    list(GET status 0 code)
    if(code EQUAL 0)
      file(SHA512 "${tarball}" hash)
      if(NOT hash STREQUAL axe_core_sha512)
        set(code 1)
        set(status "1;its SHA-512 is not the registry's")
      endif()
    endif()
    if(NOT code EQUAL 0)
      file(REMOVE "${tarball}")
      list(GET status 1 why)
      set(axe_core_why "${axe_core_tarball}: ${why}" PARENT_SCOPE)
      return()
    endif()
    file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${folder}" PATTERNS package/axe.min.js)
    file(REMOVE "${tarball}")
  endif()
  set(${result} "${script}" PARENT_SCOPE)
endfunction()
