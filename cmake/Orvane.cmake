# Shared rules for the project's libraries: one static library per source folder,
# its tests beside the code (`*_test.cpp`) in one executable per library.

set(ORVANE_WARNINGS -Wall -Wextra -Wpedantic -Werror=return-type)

# One ctest entry per test executable: starting a sanitised Qt process per test case costs
# far more than the cases themselves.
function(orvane_add_test_executable target)
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# orvane_library(<name> [SUBDIRS <dirs>...] [LINKS <targets>...] [TEST_LINKS <targets>...])
# Builds every non-test .cpp in the calling folder (and the named sub-folders) into
# orvane_<name>, and every *_test.cpp into orvane_<name>_tests.
function(orvane_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;LINKS;TEST_LINKS" ${ARGN})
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
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${target} STATIC ${lib_sources})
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
