# GoogleTest: the packaged libraries on x86-64; built from /usr/src/googletest for i386
# (the Debian package ships no 32-bit libraries).
if(ZOV_I386)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(zov_gtest_main INTERFACE)
  target_link_libraries(zov_gtest_main INTERFACE gtest_main gmock)
else()
  find_package(GTest REQUIRED)
  add_library(zov_gtest_main INTERFACE)
  target_link_libraries(zov_gtest_main INTERFACE GTest::gtest_main GTest::gmock)
endif()
