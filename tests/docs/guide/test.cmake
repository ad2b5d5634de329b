# The guide's first application, built from its source as the guide shows
# it, and the demo's classes, whose dialog files the guide quotes.
add_executable(guide_hello ${PROJECT_SOURCE_DIR}/docs/guide/hello/main.cpp)
target_link_libraries(guide_hello PRIVATE Qimba::Qimba qimba_warnings)
target_link_libraries(${test_target} PRIVATE QimbaDemoLib)
target_compile_definitions(${test_target} PRIVATE GUIDE_HELLO_EXE="$<TARGET_FILE:guide_hello>")
add_dependencies(${test_target} guide_hello)
