# The input commands are also tested in-process, on the manual clock.
target_link_libraries(${test_target} PRIVATE QimbaDisplayInput)
add_dependencies(${test_target} QimbaDisplay)
