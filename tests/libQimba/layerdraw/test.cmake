# The layer tests' host stands in for the layer control and the window here too.
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/libQimba/layer/LayerFixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/libQimba/layer)
