# Dear ImGui from Debian's libimgui-dev. The package ships the core as a
# library and the GLUT and OpenGL 2 back-ends only as sources among its
# examples; they are compiled here from the installed copy, never vendored.
# The back-end files are checked first, so that a machine without them (the
# package missing, or its documentation left out by dpkg) stops here with one
# message naming the files and the package. `cmake -P` on this file runs the
# check alone (its test does).
set(FUR_IMGUI_PACKAGE libimgui-dev)
if(NOT DEFINED FUR_IMGUI_BACKENDS_DIR)
  set(FUR_IMGUI_BACKENDS_DIR /usr/share/doc/libimgui-dev/examples/backends
      CACHE PATH "Folder holding imgui_impl_glut.cpp and imgui_impl_opengl2.cpp")
endif()
if(NOT DEFINED FUR_IMGUI_HEADERS_DIR)
  set(FUR_IMGUI_HEADERS_DIR /usr/include/imgui/backends
      CACHE PATH "Folder holding imgui_impl_glut.h and imgui_impl_opengl2.h")
endif()

set(missing "")
foreach(file ${FUR_IMGUI_BACKENDS_DIR}/imgui_impl_glut.cpp ${FUR_IMGUI_BACKENDS_DIR}/imgui_impl_opengl2.cpp
             ${FUR_IMGUI_HEADERS_DIR}/imgui_impl_glut.h ${FUR_IMGUI_HEADERS_DIR}/imgui_impl_opengl2.h)
  if(NOT EXISTS ${file})
    string(APPEND missing "\n  ${file}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR
    "furview compiles Dear ImGui's GLUT and OpenGL 2 back-ends, and these files are missing:${missing}\n"
    "The Debian package ${FUR_IMGUI_PACKAGE} provides them: apt-get install ${FUR_IMGUI_PACKAGE}. "
    "If it is installed and only the files below /usr/share/doc are gone, dpkg is set to leave documentation "
    "out (a path-exclude in /etc/dpkg/dpkg.cfg.d/): allow /usr/share/doc/${FUR_IMGUI_PACKAGE}/* there and "
    "reinstall the package (apt-get install --reinstall ${FUR_IMGUI_PACKAGE}).")
endif()
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

add_library(fur_imgui STATIC
  ${FUR_IMGUI_BACKENDS_DIR}/imgui_impl_glut.cpp
  ${FUR_IMGUI_BACKENDS_DIR}/imgui_impl_opengl2.cpp)
target_include_directories(fur_imgui PUBLIC ${FUR_IMGUI_HEADERS_DIR})
# Not our code: keep its warnings out of our build log.
target_compile_options(fur_imgui PRIVATE -w)
target_link_libraries(fur_imgui PUBLIC PkgConfig::IMGUI GLUT::GLUT OpenGL::GL)
