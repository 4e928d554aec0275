# Shared rules for the project's libraries: one static library per source folder, its tests
# beside the code (`*_test.cpp`) in one unit test executable per library, and those that need a
# real peer in a second, integration one.

# GCC's null-dereference analysis reports, in optimised code, paths through inlined Qt containers,
# QPointer and coroutine frames that cannot happen: the test build keeps it for our own code, the
# application build (`scripts/run`) stays quiet.
set(null_dereference_warning "")
if(ORVANE_BUILD_TESTS)
  set(null_dereference_warning -Wnull-dereference)
endif()
set(ORVANE_WARNINGS
  -Wall -Wextra -Wpedantic -Werror=return-type
  -Wnon-virtual-dtor -Woverloaded-virtual -Wextra-semi -Wimplicit-fallthrough
  ${null_dereference_warning})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ORVANE_WARNINGS -Wduplicated-cond -Wlogical-op -Wshadow=local)
endif()
if(ORVANE_WARNINGS_AS_ERRORS)
  list(APPEND ORVANE_WARNINGS -Werror)
endif()

# One ctest entry per test executable: starting a sanitised Qt process per test case costs
# far more than the cases themselves. `label` is `unit` (no outside peer: the quick edit loop,
# `ctest -L unit`) or `integration` (a real recogniser, translator, synthesizer, sound server,
# keyring or loopback server).
function(orvane_add_test_executable target label)
  if(ARGN OR NOT label MATCHES "^(unit|integration)$")
    message(FATAL_ERROR "orvane_add_test_executable(${target}): one label, unit or integration, "
                        "expected: ${label} ${ARGN}")
  endif()
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                            LABELS ${label})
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

# orvane_library(<name> [SUBDIRS <dirs>...] [LINKS <targets>...] [TEST_LINKS <targets>...]
#                [INTEGRATION_TESTS <files>...])
# Builds every non-test .cpp in the calling folder (and the named sub-folders) into
# orvane_<name>, aliased orvane::<name>, and every *_test.cpp into orvane_<name>_tests (label
# `unit`). The INTEGRATION_TESTS, *_test.cpp files named relative to the calling folder, need a
# real peer and go into orvane_<name>_integration_tests (label `integration`) instead.
# Project libraries in LINKS and TEST_LINKS are named by their alias and must be of a lower layer.
function(orvane_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;LINKS;TEST_LINKS;INTEGRATION_TESTS" ${ARGN})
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
  set(integration_sources "")
  foreach(file IN LISTS ARG_INTEGRATION_TESTS)
    set(source "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    if(NOT source IN_LIST test_sources)
      message(FATAL_ERROR "orvane_library(${name}): INTEGRATION_TESTS names ${file}, which is no "
                          "*_test.cpp of this library")
    endif()
    if(source IN_LIST integration_sources)
      message(FATAL_ERROR "orvane_library(${name}): INTEGRATION_TESTS names ${file} twice")
    endif()
    list(APPEND integration_sources "${source}")
  endforeach()
  set(unit_sources ${test_sources})
  if(integration_sources)
    list(REMOVE_ITEM unit_sources ${integration_sources})
  endif()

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

  if(ORVANE_BUILD_TESTS)
    orvane_library_tests(${target} unit "${unit_sources}" ${ARG_TEST_LINKS})
    orvane_library_tests(${target} integration "${integration_sources}" ${ARG_TEST_LINKS})
  endif()
endfunction()

# The `label` test executable of library target `library` from `sources` and the further links;
# none without sources.
function(orvane_library_tests library label sources)
  if(NOT sources)
    return()
  endif()
  if(label STREQUAL "unit")
    set(executable ${library}_tests)
  else()
    set(executable ${library}_${label}_tests)
  endif()
  add_executable(${executable} ${sources})
  target_link_libraries(${executable} PRIVATE ${library} orvane_test_support ${ARGN})
  target_compile_options(${executable} PRIVATE ${ORVANE_WARNINGS})
  orvane_add_test_executable(${executable} ${label})
endfunction()
