# Input devices drive the controls of the control tests, in their window.
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/libQimba/layeredwnd
                           ${CMAKE_CURRENT_SOURCE_DIR}/libQimba/controls/button
                           ${CMAKE_CURRENT_SOURCE_DIR}/libQimba/controls/scroll)
target_sources(${test_target} PRIVATE
               ${CMAKE_CURRENT_SOURCE_DIR}/libQimba/controls/button/ControlFixture.cpp)
