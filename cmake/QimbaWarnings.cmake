# Warnings for the project's own targets; third-party headers come in as SYSTEM.
add_library(qimba_warnings INTERFACE)
target_compile_options(qimba_warnings INTERFACE -Wall -Wextra)

# The framework and the host are built without exceptions and run-time type
# information; kind tests go through the class registry instead.
add_library(qimba_lang INTERFACE)
target_compile_options(qimba_lang INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
