# The shading layer: one-stage GLSL programs from source files, their
# parameters, and switching drawing between them and fixed function.
add_library(fur_shading STATIC
  ${CMAKE_CURRENT_LIST_DIR}/shading_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shading_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shading_binding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shading_params.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shading_matrix.cpp)
target_include_directories(fur_shading PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(fur_shading PUBLIC fur_headers fur_gl_deps)

include(${CMAKE_CURRENT_LIST_DIR}/tests/CMakeLists-shading.cmake)
