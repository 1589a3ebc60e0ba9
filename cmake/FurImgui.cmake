# Dear ImGui from Debian's libimgui-dev. The package ships the core as a
# library and the GLUT and OpenGL 2 back-ends only as sources among its
# examples; they are compiled here from the installed copy, never vendored.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
set(FUR_IMGUI_BACKENDS_DIR /usr/share/doc/libimgui-dev/examples/backends
    CACHE PATH "Folder holding imgui_impl_glut.cpp and imgui_impl_opengl2.cpp")
foreach(backend imgui_impl_glut.cpp imgui_impl_opengl2.cpp)
  if(NOT EXISTS ${FUR_IMGUI_BACKENDS_DIR}/${backend})
    message(FATAL_ERROR "${FUR_IMGUI_BACKENDS_DIR}/${backend} not found: install libimgui-dev")
  endif()
endforeach()

add_library(fur_imgui STATIC
  ${FUR_IMGUI_BACKENDS_DIR}/imgui_impl_glut.cpp
  ${FUR_IMGUI_BACKENDS_DIR}/imgui_impl_opengl2.cpp)
target_include_directories(fur_imgui PUBLIC /usr/include/imgui/backends)
# Not our code: keep its warnings out of our build log.
target_compile_options(fur_imgui PRIVATE -w)
target_link_libraries(fur_imgui PUBLIC PkgConfig::IMGUI GLUT::GLUT OpenGL::GL)
