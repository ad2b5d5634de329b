add_dependencies(${test_target} QimbaShow)
