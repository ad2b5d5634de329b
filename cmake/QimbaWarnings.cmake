# Warnings for the project's own targets; third-party headers come in as SYSTEM.
add_library(qimba_warnings INTERFACE)
target_compile_options(qimba_warnings INTERFACE -Wall -Wextra)
option(QIMBA_WARNINGS_AS_ERRORS "Treat warnings of the project's own code as errors" OFF)
if(QIMBA_WARNINGS_AS_ERRORS)
  target_compile_options(qimba_warnings INTERFACE -Werror)
endif()
# GCC 12 at -O2 reports -Wrestrict inside libstdc++'s own string code for plain
# concatenations and assignments of literals (a false positive of that compiler).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(qimba_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()

# The framework and the host are built without exceptions and run-time type
# information; kind tests go through the class registry instead.
add_library(qimba_lang INTERFACE)
target_compile_options(qimba_lang INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
