# What `cmake --install` puts where: the scene library, the picture loader and the worldsnap tool
# (install component "worldsnap") and the OpenGL image renderer (component "imagegl"), each
# library with its public headers under include/worldsnap/. The package files that find them
# (CMake, pkg-config) and the Debian package are made in cmake/WorldsnapPackage.cmake.
include(GNUInstallDirs)

set(WORLDSNAP_VERSION 1.0.0)
set(WORLDSNAP_SOVERSION 1)
set(WORLDSNAP_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/worldsnap)

# Libraries are shared unless asked otherwise; only the installed ones follow this (the
# project's own helper libraries are always static).
option(BUILD_SHARED_LIBS "Build the installed libraries as shared libraries" ON)

# Installs a library of this tree as Worldsnap::NAME, file OUTPUT (libOUTPUT.so.1 or
# libOUTPUT.a), with HEADERS under include/worldsnap/. The scene library and the picture loader
# go into the export set WorldsnapTargets, the renderer into one of its own, so that a program
# without GL never loads it.
function(worldsnap_install_library target)
  cmake_parse_arguments(L "" "NAME;OUTPUT" "HEADERS" ${ARGN})
  if(L_NAME STREQUAL "imagegl")
    set(component imagegl)
    set(export WorldsnapImageglTargets)
  else()
    set(component worldsnap)
    set(export WorldsnapTargets)
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${L_NAME} OUTPUT_NAME ${L_OUTPUT}
                        VERSION ${WORLDSNAP_VERSION} SOVERSION ${WORLDSNAP_SOVERSION})
  # The renderer and the picture loader find the libraries they need beside themselves.
  worldsnap_library_run_path(${target} "$ORIGIN")
  install(TARGETS ${target} EXPORT ${export}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component}
          INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${L_HEADERS} DESTINATION ${WORLDSNAP_INCLUDE_DIR} COMPONENT ${component})
endfunction()

# Sets the installed run path of target to `path` (written with $ORIGIN, its own folder), unless the shared
# libraries go to a folder the system searches anyway (a Debian package's /usr/lib/...), where a
# run path is needless.
function(worldsnap_library_run_path target path)
  list(FIND CMAKE_C_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" system_dir)
  if(BUILD_SHARED_LIBS AND system_dir EQUAL -1)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${path}")
  endif()
endfunction()

# Installs a program that links the shared libraries: it finds them relative to itself.
function(worldsnap_install_program target component)
  file(RELATIVE_PATH lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  worldsnap_library_run_path(${target} "$ORIGIN/${lib_from_bin}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
endfunction()
