# Large test images are deflated for real: stored blocks would make them huge.
find_package(ZLIB REQUIRED)
target_link_libraries(${test_target} PRIVATE ZLIB::ZLIB)
