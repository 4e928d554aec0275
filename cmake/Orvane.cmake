# Shared rules for the project's libraries: one static library per source folder,
# its tests beside the code (`*_test.cpp`) in one executable per library.

set(ORVANE_WARNINGS -Wall -Wextra -Wpedantic -Werror=return-type)

# One ctest entry per test executable: starting a sanitised Qt process per test case costs
# far more than the cases themselves.
function(orvane_add_test_executable target)
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# The layer of library `name` in ORVANE_LAYERS (src/CMakeLists.txt), or -1.
function(orvane_layer_of name out)
  set(index 0)
  foreach(layer IN LISTS ORVANE_LAYERS)
    string(REPLACE " " ";" members "${layer}")
    if(name IN_LIST members)
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# Stops the configure step when `name` links to a project library that is not in a lower layer.
# Project libraries are linked through their orvane::<name> alias, so a misspelt one fails too.
function(orvane_check_links name)
  orvane_layer_of(${name} own)
  if(own EQUAL -1)
    message(FATAL_ERROR "orvane_library(${name}): ${name} is in no layer of ORVANE_LAYERS")
  endif()
  foreach(item IN LISTS ARGN)
    if(item MATCHES "^orvane_")
      message(FATAL_ERROR "orvane_library(${name}): link ${item} through its alias orvane::"
                          "${item}, not by its target name")
    endif()
    if(item MATCHES "^orvane::(.+)$")
      set(other ${CMAKE_MATCH_1})
      orvane_layer_of(${other} theirs)
      if(theirs EQUAL -1)
        message(FATAL_ERROR "orvane_library(${name}): ${item} is no library of ORVANE_LAYERS")
      endif()
      if(NOT theirs LESS own)
        message(FATAL_ERROR "orvane_library(${name}): ${name} may not link to ${other}: a library "
                            "links only to libraries of a lower layer (ORVANE_LAYERS in "
                            "src/CMakeLists.txt)")
      endif()
    endif()
  endforeach()
endfunction()

# orvane_library(<name> [SUBDIRS <dirs>...] [LINKS <targets>...] [TEST_LINKS <targets>...])
# Builds every non-test .cpp in the calling folder (and the named sub-folders) into
# orvane_<name>, aliased orvane::<name>, and every *_test.cpp into orvane_<name>_tests.
# Project libraries in LINKS and TEST_LINKS are named by their alias and must be of a lower layer.
function(orvane_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;LINKS;TEST_LINKS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS OR ARG_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "orvane_library(${name}): unexpected arguments "
                        "${ARG_UNPARSED_ARGUMENTS} ${ARG_KEYWORDS_MISSING_VALUES}")
  endif()
  orvane_check_links(${name} ${ARG_LINKS} ${ARG_TEST_LINKS})

  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(dir IN LISTS ARG_SUBDIRS)
    list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
  endforeach()
  file(GLOB all_sources CONFIGURE_DEPENDS ${globs})
  set(lib_sources ${all_sources})
  list(FILTER lib_sources EXCLUDE REGEX "_test\\.cpp$")
  set(test_sources ${all_sources})
  list(FILTER test_sources INCLUDE REGEX "_test\\.cpp$")

  set(target orvane_${name})
  list(FILTER lib_sources INCLUDE REGEX "\\.cpp$")
  if(NOT lib_sources)
    # A folder whose code is still to come: keep its name linkable.
    add_library(${target} INTERFACE)
    add_library(orvane::${name} ALIAS ${target})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${target} STATIC ${lib_sources})
  add_library(orvane::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  target_compile_options(${target} PRIVATE ${ORVANE_WARNINGS})

  if(ORVANE_BUILD_TESTS AND test_sources)
    add_executable(${target}_tests ${test_sources})
    target_link_libraries(${target}_tests PRIVATE ${target} orvane_test_support ${ARG_TEST_LINKS})
    target_compile_options(${target}_tests PRIVATE ${ORVANE_WARNINGS})
    orvane_add_test_executable(${target}_tests)
  endif()
endfunction()
