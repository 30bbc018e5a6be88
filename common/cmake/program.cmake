# For a program's CMakeLists.txt, after its project(): when the program is
# built alone, take the shared settings and the shared library from here.
if(PROJECT_IS_TOP_LEVEL)
  include(${CMAKE_CURRENT_LIST_DIR}/settings.cmake)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/.. common)
endif()
