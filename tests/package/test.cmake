# The package test installs this build tree and builds applications with the
# same tools this build uses.
get_property(installed_tools GLOBAL PROPERTY QIMBA_INSTALLED_TOOLS)
add_dependencies(${test_target} Qimba qhost qimbadll ${installed_tools})
target_compile_definitions(${test_target} PRIVATE
  QIMBA_CMAKE_COMMAND="${CMAKE_COMMAND}" QIMBA_CMAKE_GENERATOR="${CMAKE_GENERATOR}"
  QIMBA_MAKE_PROGRAM="${CMAKE_MAKE_PROGRAM}" QIMBA_CXX_COMPILER="${CMAKE_CXX_COMPILER}"
  QIMBA_C_COMPILER="${CMAKE_C_COMPILER}")
