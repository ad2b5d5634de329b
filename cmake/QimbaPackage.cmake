# cmake --install: the libraries, the public headers, the tools (tools/), a
# CMake package (find_package(Qimba CONFIG)) and a pkg-config file.
include(CMakePackageConfigHelpers)

set_target_properties(qhost_control PROPERTIES EXPORT_NAME HostControl)
install(TARGETS Qimba QimbaWhole qhost qhost_headers qhost_control qimbadll qimba_lang qimba_runtime
        EXPORT QimbaTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/libQimba/ DESTINATION ${QIMBA_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/host/include/ DESTINATION ${QIMBA_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/host/control/ DESTINATION ${QIMBA_INSTALL_CONTROL_INCLUDEDIR})

install(EXPORT QimbaTargets NAMESPACE Qimba:: DESTINATION ${QIMBA_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/QimbaConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/QimbaConfig.cmake
                              INSTALL_DESTINATION ${QIMBA_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/QimbaConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/QimbaConfig.cmake
              ${PROJECT_BINARY_DIR}/package/QimbaConfigVersion.cmake
        DESTINATION ${QIMBA_INSTALL_CMAKEDIR})

# The pkg-config file finds its prefix from where it lies, so the tree can be
# installed under any prefix (cmake --install --prefix).
set(QIMBA_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH QIMBA_PC_TO_PREFIX /${QIMBA_PC_DIR} /)
string(REGEX REPLACE "/$" "" QIMBA_PC_TO_PREFIX "${QIMBA_PC_TO_PREFIX}")
set(QIMBA_PC_SANITIZE "")
if(QIMBA_SANITIZE)
  set(QIMBA_PC_SANITIZE " -fsanitize=address,undefined")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/package/qimba.pc.in ${PROJECT_BINARY_DIR}/package/qimba.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/qimba.pc DESTINATION ${QIMBA_PC_DIR})
