# Run by CPack between staging the installed files and archiving them.
# Everything in the archive gets one time stamp: SOURCE_DATE_EPOCH when
# the caller sets it, else the time of the commit the sources are at, so
# that two builds of one commit give the same bytes. The Debian package
# of static programs also gets its lintian overrides here, as they belong
# to no other install; the library is moved to where the package's system
# keeps libraries.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/commit_time.cmake)
varnelo_commit_time(${CPACK_VARNELO_SOURCE_DIR} commit_time why)
if(commit_time STREQUAL "")
  message(WARNING "${why} Without either, the package members keep the times of the files.")
else()
  set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
endif()

set(staged ${CPACK_TEMPORARY_DIRECTORY})
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_VARNELO_STATIC)
  # The programs' package, staged in the folder of its component.
  set(overrides ${staged}/programs${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides)
  file(MAKE_DIRECTORY ${overrides})
  file(COPY_FILE ${CPACK_VARNELO_SOURCE_DIR}/cmake/debian/lintian-overrides ${overrides}/${CPACK_PACKAGE_NAME})
endif()

# The library where the package's system keeps libraries: Debian's
# multiarch folder (where pkg-config looks in a cross build too), lib64 on
# a 64-bit RPM system. Its CMake package and pkg-config file are written
# again for that folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(libdir ${CPACK_VARNELO_DEB_LIBDIR})
elseif(CPACK_GENERATOR STREQUAL "RPM")
  set(libdir ${CPACK_VARNELO_RPM_LIBDIR})
endif()
set(development ${staged}/development${CPACK_PACKAGING_INSTALL_PREFIX})
if(DEFINED libdir AND EXISTS ${development} AND NOT libdir STREQUAL CPACK_VARNELO_LIBDIR)
  set(installed_libdir ${development}/${CPACK_VARNELO_LIBDIR})
  file(MAKE_DIRECTORY ${development}/${libdir})
  foreach(item libtextio.a cmake pkgconfig)
    file(RENAME ${installed_libdir}/${item} ${development}/${libdir}/${item})
  endforeach()
  file(GLOB left ${installed_libdir}/*)
  if(NOT left)
    file(REMOVE_RECURSE ${installed_libdir})
  endif()
  # In a Debian package stripped of its debug information as the programs
  # are, as Debian strips a static library: the same archive for the same
  # objects.
  if(CPACK_GENERATOR STREQUAL "DEB")
    execute_process(COMMAND ${CPACK_VARNELO_STRIP} --strip-debug --enable-deterministic-archives
                            ${development}/${libdir}/libtextio.a COMMAND_ERROR_IS_FATAL ANY)
  endif()
  include(${CPACK_VARNELO_SOURCE_DIR}/cmake/library/library_files.cmake)
  textio_library_files(${libdir} ${CPACK_VARNELO_INCLUDEDIR} ${CPACK_PACKAGE_VERSION} ${development}/${libdir})
endif()

# An RPM system keeps a package's licence in /usr/share/licenses and its
# changelog in the package itself: the Debian forms of both go.
if(CPACK_GENERATOR STREQUAL "RPM")
  foreach(component_package programs:varnelo development:textio-devel)
    string(REPLACE ":" ";" component_package ${component_package})
    list(GET component_package 0 component)
    list(GET component_package 1 package)
    set(root ${staged}/${component}${CPACK_PACKAGING_INSTALL_PREFIX})
    file(REMOVE ${root}/share/doc/varnelo/copyright ${root}/share/doc/varnelo/changelog.gz)
    file(REMOVE_RECURSE ${root}/share/doc/libtextio-dev)
    file(GLOB docs ${root}/share/doc/*)
    if(NOT docs)
      file(REMOVE_RECURSE ${root}/share/doc)
    endif()
    if(component STREQUAL "development")
      file(MAKE_DIRECTORY ${root}/share/doc/${package})
      file(COPY_FILE ${CPACK_VARNELO_SOURCE_DIR}/docs/library.md ${root}/share/doc/${package}/library.md)
    endif()
    file(MAKE_DIRECTORY ${root}/share/licenses/${package})
    file(COPY_FILE ${CPACK_VARNELO_SOURCE_DIR}/cmake/rpm/COPYING ${root}/share/licenses/${package}/COPYING)
  endforeach()
  # Every file with the one time stamp, as in the other packages.
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    file(GLOB_RECURSE members LIST_DIRECTORIES true ${staged}/*)
    execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${members} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()
