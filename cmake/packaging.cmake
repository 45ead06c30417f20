# Installing the programs, and the packages made from what is installed:
# a Debian package from the Linux build, a ZIP from the Windows build.
include(GNUInstallDirs)

if(WIN32)
  # Everything at the top of the ZIP, beside a text on running them.
  install(TARGETS varnelo_1 varnelo_2 RUNTIME DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/windows-readme.txt DESTINATION . RENAME README.txt)
else()
  install(TARGETS varnelo_1 varnelo_2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(VARNELO_MAINTAINER "Varnelo developers <varnelo@example.org>" CACHE STRING
    "The maintainer named in the packages")

set(CPACK_PACKAGE_NAME varnelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Serbian console exercises: comparing sums, divisors divisible by three")
set(CPACK_PACKAGE_CONTACT ${VARNELO_MAINTAINER})
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)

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
