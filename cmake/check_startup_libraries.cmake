# Fails when PROGRAM loads at start, itself or through another library, one that only a back-end
# opened at first use needs (FORBIDDEN, a regular expression): each of them delays every launch.
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE loaded RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd could not read ${PROGRAM}")
endif()
# One line per library: its name, and where it was found.
string(REGEX MATCHALL "[^\n]+" libraries "${loaded}")
list(LENGTH libraries count)
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} loads no libraries: not the program expected")
endif()
foreach(library IN LISTS libraries)
  if(library MATCHES "${FORBIDDEN}")
    message(FATAL_ERROR "${PROGRAM} loads at start what only a back-end opened at first use needs:${library}")
  endif()
endforeach()
message(STATUS "${count} libraries at start, none of those opened at first use")
