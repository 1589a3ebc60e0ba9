# Fur passes on a real GL context, with the runtime tree's textures and
# shaders (the tests run in the runtime folder).
fur_test(NAME render_geometry_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/furgeometry_test.cpp
  LIBS fur_render_geometry)

fur_test(NAME render_passes_gl_test LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/passes_gl_test.cpp
  LIBS fur_render fur_presets fur_testsupport_gl
  WORKING_DIRECTORY ${FUR_RUNTIME_DIR})

# Program set-up of a fur object: its success and every early stop.
fur_test(NAME render_programs_gl_test LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/programs_gl_test.cpp
  LIBS fur_render fur_presets fur_testsupport_gl fur_temp_folder
  WORKING_DIRECTORY ${FUR_RUNTIME_DIR})

# The fin pass in the picture: fins on boundary edges only.
fur_test(NAME render_fins_gl_test LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fins_gl_test.cpp
  LIBS fur_render fur_presets fur_testsupport_gl
  WORKING_DIRECTORY ${FUR_RUNTIME_DIR})

# The skin test's boxes, near-plane check and visible runs (no GL).
fur_test(NAME render_shellvisibility_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shellvisibility_test.cpp
  LIBS fur_render_geometry)

# The skin test against a real depth buffer.
fur_test(NAME render_shellvisibility_gl_test LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shellvisibility_gl_test.cpp
  LIBS fur_render fur_testsupport_gl)
