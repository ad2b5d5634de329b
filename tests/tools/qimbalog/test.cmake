target_link_libraries(${test_target} PRIVATE QimbaLogCore)
add_dependencies(${test_target} QimbaLog)
