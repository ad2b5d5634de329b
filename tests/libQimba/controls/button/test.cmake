# The controls run in a real layered window: the window tests' fixture.
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/libQimba/layeredwnd)
