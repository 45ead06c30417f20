# Installing the programs and, on Linux, the library, and the packages made
# from what is installed: from the Linux build a Debian package of the
# programs and one of the library, from the Windows build a ZIP and an
# installer.
include(GNUInstallDirs)

if(WIN32)
  # Everything in the ZIP's one folder, beside a text on running them.
  install(TARGETS varnelo_1 varnelo_2 RUNTIME DESTINATION .)
  # With the line ends a Windows reader expects.
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows-readme.txt ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
  # The Windows installer of the same files (cmake/package_msi.cmake):
  # cmake --build build/windows --target msi.
  find_program(WIXL wixl)
  find_program(MSIBUILD msibuild)
  find_program(MSIINFO msiinfo)
  find_program(PERL perl)
  set(msi ${CMAKE_BINARY_DIR}/varnelo-${PROJECT_VERSION}-win32.msi)
  add_custom_target(msi
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DVERSION=${PROJECT_VERSION} -DOUTPUT=${msi} -DWIXL=${WIXL} -DMSIBUILD=${MSIBUILD}
            -DMSIINFO=${MSIINFO} -DPERL=${PERL} -P ${CMAKE_SOURCE_DIR}/cmake/package_msi.cmake
    BYPRODUCTS ${msi} COMMENT "Making varnelo-${PROJECT_VERSION}-win32.msi" VERBATIM)
  add_dependencies(msi varnelo_1 varnelo_2)
else()
  install(TARGETS varnelo_1 varnelo_2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Beside the README, the copyright and the changelog in the forms Debian
  # keeps them (the changelog compressed without name or time stamp).
  find_program(GZIP gzip REQUIRED)
  set(changelog ${CMAKE_BINARY_DIR}/debian/changelog)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog ${changelog} COPYONLY)
  add_custom_command(OUTPUT ${changelog}.gz COMMAND ${GZIP} -9nkf ${changelog} DEPENDS ${changelog})
  add_custom_target(changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${changelog}.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  include(${CMAKE_SOURCE_DIR}/cmake/library_install.cmake)
  # The library's package carries its own copyright and changelog, and the
  # page on writing a program on the library as its documentation.
  install(FILES ${CMAKE_SOURCE_DIR}/docs/library.md ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${changelog}.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libtextio-dev COMPONENT development)
endif()

set(VARNELO_MAINTAINER "Varnelo developers <varnelo@example.org>" CACHE STRING
    "The maintainer named in the packages")

set(CPACK_PACKAGE_NAME varnelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Serbian console exercises: comparing sums, divisors divisible by three")
set(CPACK_PACKAGE_CONTACT ${VARNELO_MAINTAINER})
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
# The same commit gives the same packages: every member gets the commit's
# time (cmake/package_staging.cmake), fixed modes and no build path; the
# Debian package lists its members in name order with the owner root, and
# the ZIP is written again that way (cmake/package_zip.cmake).
set(CPACK_VARNELO_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_VARNELO_STATIC ${VARNELO_STATIC})
if(NOT WIN32)
  # Where the library goes in each kind of package (cmake/package_staging.cmake).
  set(CPACK_VARNELO_LIBDIR ${CMAKE_INSTALL_LIBDIR})
  set(CPACK_VARNELO_INCLUDEDIR ${textio_include_dir})
  set(CPACK_VARNELO_STRIP ${CMAKE_STRIP})
  set(CPACK_VARNELO_DEB_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_VARNELO_RPM_LIBDIR lib64)
  else()
    set(CPACK_VARNELO_RPM_LIBDIR lib)
  endif()
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_zip.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/package_generator.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # One package for each install component: the programs, and the library
  # for building programs of one's own on it.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL programs development)
  set(CPACK_DEBIAN_PACKAGE_SOURCE varnelo)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME varnelo)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtextio-dev)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VARNELO_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  # Each description starts with its package's summary line
  # (cmake/package_generator.cmake).
  set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
"${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
varnelo_1 asks for two groups of three real numbers, adds each group and
compares the sums; the verdict and both sums to one decimal go to the
console and to izlaz.dat. varnelo_2 asks for an integer and writes each of
its divisors that is divisible by three to delioci.dat. Both talk to the
user in Serbian and write every byte exactly as the Windows programs do.")
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"Text I/O support library: the statement interface and the static library
The library behind varnelo_1 and varnelo_2, for programs of the same kind:
console and file output and input statements whose records, formats and
run-time error reports are fixed to the byte. This package holds the
header textio.h, the static library with the process entry, a CMake
package (find_package(textio CONFIG), target textio::textio) and textio.pc.")
  # A statically linked program needs no library; otherwise the
  # dependencies are worked out from the programs.
  if(NOT VARNELO_STATIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()

if(NOT WIN32)
  include(${CMAKE_SOURCE_DIR}/cmake/package_rpm.cmake)
endif()
include(CPack)
