# The demo's own classes, linked as the program links them.
target_link_libraries(${test_target} PRIVATE QimbaDemoLib)
add_dependencies(${test_target} QimbaDemo QimbaDemoFiles)
