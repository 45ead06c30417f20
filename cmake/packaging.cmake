# Installing the programs, and the packages made from what is installed:
# a Debian package from the Linux build, a ZIP from the Windows build.
include(GNUInstallDirs)

if(WIN32)
  # Everything in the ZIP's one folder, beside a text on running them.
  install(TARGETS varnelo_1 varnelo_2 RUNTIME DESTINATION .)
  # With the line ends a Windows reader expects.
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows-readme.txt ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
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
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_zip.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VARNELO_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"varnelo_1 asks for two groups of three real numbers, adds each group and
compares the sums; the verdict and both sums to one decimal go to the
console and to izlaz.dat. varnelo_2 asks for an integer and writes each of
its divisors that is divisible by three to delioci.dat. Both talk to the
user in Serbian and write every byte exactly as the Windows programs do.")
  # A statically linked program needs no library; otherwise the
  # dependencies are worked out from the programs.
  if(NOT VARNELO_STATIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()

include(CPack)
