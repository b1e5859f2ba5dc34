# The files through which a game finds the installed libraries: a CMake package
# (find_package(Worldsnap 1.0 CONFIG), targets Worldsnap::scene, Worldsnap::pictures and
# Worldsnap::imagegl) and pkg-config files (worldsnap, worldsnap-imagegl); and `make package`'s
# Debian package of everything installed. Included after every library is defined.
include(CMakePackageConfigHelpers)

set(WORLDSNAP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Worldsnap)

install(EXPORT WorldsnapTargets NAMESPACE Worldsnap:: DESTINATION ${WORLDSNAP_CMAKE_DIR}
        COMPONENT worldsnap)
install(EXPORT WorldsnapImageglTargets NAMESPACE Worldsnap:: DESTINATION ${WORLDSNAP_CMAKE_DIR}
        COMPONENT imagegl)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/WorldsnapConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/WorldsnapConfig.cmake
                              INSTALL_DESTINATION ${WORLDSNAP_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/WorldsnapConfigVersion.cmake
                                 VERSION ${WORLDSNAP_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/WorldsnapConfig.cmake
              ${CMAKE_BINARY_DIR}/WorldsnapConfigVersion.cmake
        DESTINATION ${WORLDSNAP_CMAKE_DIR} COMPONENT worldsnap)

# The pkg-config files name the prefix relative to their own folder, so an installed tree can be
# moved (or installed with `cmake --install --prefix` elsewhere than configured).
set(WORLDSNAP_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH WORLDSNAP_PC_TO_PREFIX ${CMAKE_INSTALL_PREFIX}/${WORLDSNAP_PC_DIR}
     ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" WORLDSNAP_PC_TO_PREFIX "${WORLDSNAP_PC_TO_PREFIX}")
foreach(pc worldsnap worldsnap-imagegl)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${CMAKE_BINARY_DIR}/${pc}.pc @ONLY)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/worldsnap.pc DESTINATION ${WORLDSNAP_PC_DIR}
        COMPONENT worldsnap)
install(FILES ${CMAKE_BINARY_DIR}/worldsnap-imagegl.pc DESTINATION ${WORLDSNAP_PC_DIR}
        COMPONENT imagegl)

# The guide for game programmers and the file format it refers to.
install(FILES ${SKYRIG_SOURCE_DIR}/docs/using-the-library.md ${SKYRIG_SOURCE_DIR}/docs/scene-format.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/worldsnap COMPONENT worldsnap)

# `make package`: one .deb with the libraries, their headers and package files, and the tool,
# depending on Debian's packages of what it links (found by dpkg-shlibdeps) and of the headers
# its headers include.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME worldsnap)
set(CPACK_PACKAGE_VERSION ${WORLDSNAP_VERSION})
set(CPACK_PACKAGE_VENDOR "Skyrig")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Box2D worlds from JSON scene files, with names and pictures")
# Debian wants description lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "The worldsnap scene library reads a Box2D world from a JSON scene file, with\n\
the names of its bodies, fixtures and joints and its picture records, and\n\
writes a world back. It comes with a picture loader (bitmap, PNG and JPEG to\n\
RGBA), an OpenGL renderer for the pictures, a CMake package, pkg-config files\n\
and the worldsnap command-line tool.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Skyrig developers <skyrig@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libbox2d-dev, libjsoncpp-dev, libpng-dev, libjpeg-dev, libgl-dev")
# A shlibs file, so that packages built against these libraries depend on this one; the
# dynamic linker's cache is brought up to date by a trigger (CPack adds ldconfig calls too).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
