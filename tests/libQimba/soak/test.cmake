# The soak run uses the display tests' helpers.
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
