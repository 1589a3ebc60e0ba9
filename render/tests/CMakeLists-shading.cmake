# Tests of the shading layer, the GLSL fur programs and the error notice.
set(SHADING_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})

fur_test(NAME shading_matrix_test LABEL unit
  SOURCES ${SHADING_TEST_DIR}/shading_matrix_test.cpp
  LIBS fur_shading)

fur_test(NAME shading_layer_test LABEL gl
  SOURCES ${SHADING_TEST_DIR}/shading_layer_test.cpp ${SHADING_TEST_DIR}/shading_test_helpers.cpp
  LIBS fur_shading fur_shells_gl fur_testsupport_gl)

fur_test(NAME shading_fur_render_test LABEL gl
  SOURCES ${SHADING_TEST_DIR}/shading_fur_render_test.cpp ${SHADING_TEST_DIR}/shading_test_helpers.cpp
  LIBS fur_shading fur_shells_gl fur_testsupport_gl)

fur_test(NAME shading_error_notice_test LABEL gl
  SOURCES ${SHADING_TEST_DIR}/shading_error_notice_test.cpp
  LIBS fur_notice fur_testsupport_gl fur_xharness Threads::Threads)
