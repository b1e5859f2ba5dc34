# Test helpers shared by every area's tests.
#
#   skyrig_add_gtest(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [X] [LABELS l1 l2] [TIMEOUT s])
#
# builds bin/<name> from the sources with GoogleTest/GoogleMock and registers it as one CTest test.
# X runs it inside a private Xvfb server (Mesa software GL), so GL and window tests can run in
# parallel. Helpers shared between areas (tests/support) are on its include path. The sanitizer
# environment (leak suppressions for the X and GL libraries) is set here. The sanitizer does not
# track dynamic TLS (intercept_tls_get_addr=0): its record of the GL driver's blocks can hold a
# stale range, and the leak check then faults inside the sanitizer itself, depending only on how
# the process happens to be laid out in memory.
set(SKYRIG_LSAN_SUPP ${CMAKE_CURRENT_LIST_DIR}/../tests/lsan.supp)
set(SKYRIG_TEST_ENV
    "LSAN_OPTIONS=suppressions=${SKYRIG_LSAN_SUPP}:print_suppressions=0"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "SKYRIG_SOURCE_DIR=${SKYRIG_SOURCE_DIR}"
    "SKYRIG_BIN_DIR=${CMAKE_BINARY_DIR}/bin")

function(skyrig_add_gtest name)
  cmake_parse_arguments(T "X" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${SKYRIG_SOURCE_DIR}/tests/support)
  skyrig_warnings(${name})
  if(T_X)
    add_test(NAME ${name} COMMAND ${SKYRIG_WITH_XVFB} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  skyrig_test_properties(${name} TIMEOUT ${T_TIMEOUT} LABELS ${T_LABELS})
endfunction()

# Sets the shared environment (and optional timeout and labels) on an already added test.
function(skyrig_test_properties name)
  cmake_parse_arguments(P "" "TIMEOUT" "LABELS" ${ARGN})
  if(NOT P_TIMEOUT)
    set(P_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${SKYRIG_TEST_ENV}" TIMEOUT ${P_TIMEOUT})
  if(P_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${P_LABELS}")
  endif()
endfunction()

