# The simulator runs under Xvfb; the tests read its window back with Xlib and
# send it input with the X test extension, and decode its screenshots.
find_package(X11 REQUIRED)
find_package(PNG REQUIRED)
if(NOT X11_XTest_FOUND)
  message(FATAL_ERROR "the X test extension (libxtst-dev) is missing")
endif()
target_link_libraries(${test_target} PRIVATE X11::X11 X11::Xtst PNG::PNG)
add_dependencies(${test_target} QimbaSim)
