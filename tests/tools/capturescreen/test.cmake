target_link_libraries(${test_target} PRIVATE QimbaCaptureScreenCore)
add_dependencies(${test_target} QimbaCaptureScreen)
