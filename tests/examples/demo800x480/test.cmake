# The demo's tour on the 800 x 480 layout: the screen size is fixed once per
# process, so this size has a program of its own with the same fixture.
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/examples/demo/DemoTourFixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/examples/demo)
target_link_libraries(${test_target} PRIVATE QimbaDemoLib)
