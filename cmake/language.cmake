# say(ENGLISH CZECH): one line of the build's own to the terminal, in the
# language that the locale asks for, as the report chooses it (LC_ALL, then
# LC_MESSAGES, then LANG: Czech where that is cs_*, English otherwise).
include_guard(GLOBAL)

set(czech_terminal FALSE)
foreach(variable IN ITEMS LC_ALL LC_MESSAGES LANG)
  if(NOT "$ENV{${variable}}" STREQUAL "")
    if("$ENV{${variable}}" MATCHES "^cs([_.@]|$)")
      set(czech_terminal TRUE)
    endif()
    break()
  endif()
endforeach()

function(say english czech)
  if(czech_terminal)
    message(NOTICE "${czech}")
  else()
    message(NOTICE "${english}")
  endif()
endfunction()
