# How ctest runs a GoogleTest program. Natively each case is a test of its own
# (gtest_discover_tests). In a cross build every program start goes through the emulator
# (Wine), whose start costs far more than a case: there each program is one test, started once,
# that prints only the cases that fail (with their messages) and the summary, and that fails
# when its filter leaves no case. It runs only once the build's own probe shows that the
# emulator runs programs of this architecture (fixture dochost_target_runs,
# tests/platform/CMakeLists.txt).
#   dochost_gtest_program(<target> [TEST_FILTER <gtest filter>])
function(dochost_gtest_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_FILTER" "")
  if(NOT CMAKE_CROSSCOMPILING)
    if(arg_TEST_FILTER)
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        TEST_FILTER "${arg_TEST_FILTER}")
    else()
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    endif()
    return()
  endif()
  set(command ${target} --gtest_brief=1)
  if(arg_TEST_FILTER)
    list(APPEND command "--gtest_filter=${arg_TEST_FILTER}")
  endif()
  add_test(NAME ${target} COMMAND ${command})
  set_tests_properties(${target} PROPERTIES
    FIXTURES_REQUIRED dochost_target_runs
    FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
endfunction()
