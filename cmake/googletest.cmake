# GoogleTest from Debian's source package, built by each preset with its own compiler so that
# the Windows test programs link a mingw build of it.
set(VORLANDIX_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${VORLANDIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Registers one GoogleTest program as one ctest test. Under the Windows preset ctest runs it
# through the Wine emulator script; NEEDS_DISPLAY wraps it in a private Xvfb as well.
function(vorlandix_add_test name)
  cmake_parse_arguments(ARG "NEEDS_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main
                                        vorlandix::warnings)
  if(ARG_NEEDS_DISPLAY)
    add_test(NAME ${name} COMMAND ${VORLANDIX_SCRIPTS}/with-display.sh
                                  ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  else()
    # Naming the target lets CMake put the emulator (Wine) in front of it when cross-compiling.
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(WIN32)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()

# Registers a Python test script as one ctest test, run by the system's Python (which has
# python3-xlib) with the given arguments; under the Windows preset it shares the suite's
# wineserver. An empty argument is dropped on the way, so give options as --name=value.
function(vorlandix_add_script_test name script)
  add_test(NAME ${name} COMMAND /usr/bin/python3 ${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  if(WIN32)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
