# Test helpers. Labels: unit (pure logic, no display), gl (needs a GL context
# on a display), e2e (drives a real program through the X server), fuzz;
# sanitize is added to a gl test that the sanitizer build runs too.
# Tests that need a display run through tools/with-display.sh, which uses the
# current DISPLAY or starts a private Xvfb.

set(FUR_WITH_DISPLAY ${CMAKE_SOURCE_DIR}/tools/with-display.sh)

# fur_test(NAME name LABEL unit|gl|e2e SOURCES ... LIBS ... [ARGS ...])
function(fur_test)
  cmake_parse_arguments(T "" "NAME;LABEL;WORKING_DIRECTORY" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT FUR_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    FUR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    FUR_BINARY_DIR="${CMAKE_BINARY_DIR}"
    FUR_RUNTIME_DIR="${FUR_RUNTIME_DIR}")
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(T_LABEL STREQUAL "unit")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  else()
    add_test(NAME ${T_NAME} COMMAND ${FUR_WITH_DISPLAY} $<TARGET_FILE:${T_NAME}> ${T_ARGS}
             WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL})
  if(T_LABEL STREQUAL "e2e")
    set_tests_properties(${T_NAME} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# fur_fuzzer(NAME name SOURCES ... LIBS ... CORPUS dir [RUNS n])
# With clang the target is a libFuzzer binary and the test runs it for a fixed
# number of iterations on a copy of the seed corpus. With other compilers it is
# a replayer that feeds every corpus file once through the same entry point.
function(fur_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT FUR_BUILD_TESTS)
    return()
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    add_test(NAME ${F_NAME}
             COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                     ${CMAKE_SOURCE_DIR}/tools/run-fuzzer.sh $<TARGET_FILE:${F_NAME}> ${F_CORPUS} ${F_RUNS})
  else()
    add_executable(${F_NAME} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/testsupport/fuzz_replay_main.cpp)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} ${F_CORPUS})
  endif()
  set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz)
endfunction()

# fur_fuzz_coverage(target): in clang sanitizer builds the library carries
# coverage counters, so a fuzzer that links it is guided by the library's own
# branches and not only by the fuzz entry point.
function(fur_fuzz_coverage target)
  if(FUR_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
