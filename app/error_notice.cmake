# The blocking error notice (a second GLUT window), used for shading set-up
# failures at start-up.
add_library(fur_notice STATIC ${CMAKE_CURRENT_LIST_DIR}/error_notice.cpp)
target_include_directories(fur_notice PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(fur_notice PUBLIC fur_gl_deps)
