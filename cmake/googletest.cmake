# GoogleTest from Debian's source package, built by each preset with its own compiler so that
# the Windows test programs link a mingw build of it.
set(VORLANDIX_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${VORLANDIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Registers one GoogleTest program as one ctest test. Under the Windows preset ctest runs it
# through the Wine emulator script; NEEDS_DISPLAY wraps it in a private Xvfb and Wine prefix as
# well. Under Wine the tests take turns (the wine_prefix lock): run side by side in one prefix,
# Wine processes were seen to lose their output and ctest to wait forever for one that ended.
function(vorlandix_add_test name)
  cmake_parse_arguments(ARG "NEEDS_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vorlandix_test_headers GTest::gtest
                                        GTest::gtest_main vorlandix::warnings)
  if(ARG_NEEDS_DISPLAY)
    add_test(NAME ${name} COMMAND ${VORLANDIX_SCRIPTS}/with-display.sh
                                  ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
  else()
    # Naming the target lets CMake put the emulator (Wine) in front of it when cross-compiling.
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(WIN32)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_prefix)
  endif()
endfunction()

# The test program `name` run again once for each value after `variable`, with the environment
# variable set to it, as the test ${name}_${value}.
function(vorlandix_add_test_runs name variable)
  foreach(value ${ARGN})
    add_test(NAME ${name}_${value} COMMAND ${name})
    set_tests_properties(${name}_${value} PROPERTIES ENVIRONMENT ${variable}=${value} TIMEOUT 600)
    if(WIN32)
      set_tests_properties(${name}_${value} PROPERTIES FIXTURES_REQUIRED wine
                                                       RESOURCE_LOCK wine_prefix)
    endif()
  endforeach()
endfunction()
