# The scroll bar tests run in the layered window of the layered window tests.
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/libQimba/layeredwnd)
