# The tour runs the build's own demo and tools.
add_dependencies(${test_target} QimbaDemo QimbaDemoFiles QimbaDisplay QimbaCaptureScreen)
