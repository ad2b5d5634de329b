# Where an installed tree keeps each part: the framework's headers and windows.h
# share one include root; the host's control headers have their own.
include(GNUInstallDirs)
set(QIMBA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/Qimba)
set(QIMBA_INSTALL_CONTROL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/QimbaHost)
set(QIMBA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Qimba)
