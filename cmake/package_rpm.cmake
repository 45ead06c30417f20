# The RPM packages, one for each install component as the Debian ones:
# varnelo (the programs) and textio-devel (the library), named and laid out
# as Fedora's and openSUSE's packages are. The licence goes to
# /usr/share/licenses, the changelog into the package's own %changelog
# (cmake/package_staging.cmake takes the Debian forms of both out).
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE "LicenseRef-AllRightsReserved")
set(CPACK_RPM_PACKAGE_URL "https://varnelo.example.org/")
set(CPACK_RPM_PACKAGE_VENDOR "Varnelo developers")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_SOURCE_DIR}/cmake/rpm/changelog)

set(CPACK_RPM_PROGRAMS_PACKAGE_NAME varnelo)
set(CPACK_RPM_PROGRAMS_PACKAGE_SUMMARY ${CPACK_PACKAGE_DESCRIPTION_SUMMARY})
set(CPACK_RPM_PROGRAMS_PACKAGE_GROUP "Applications/Productivity")
set(CPACK_RPM_PROGRAMS_PACKAGE_DESCRIPTION
"varnelo_1 asks for two groups of three real numbers, adds each group and
compares the sums; the verdict and both sums to one decimal go to the
console and to izlaz.dat. varnelo_2 asks for an integer and writes each of
its divisors that is divisible by three to delioci.dat. Both talk to the
user in Serbian and write every byte exactly as the Windows programs do.")
set(CPACK_RPM_PROGRAMS_USER_FILELIST "%license /usr/share/licenses/varnelo/COPYING"
                                     "%doc /usr/share/doc/varnelo/README.md")

set(CPACK_RPM_DEVELOPMENT_PACKAGE_NAME textio-devel)
set(CPACK_RPM_DEVELOPMENT_PACKAGE_GROUP "Development/Libraries")
set(CPACK_RPM_DEVELOPMENT_PACKAGE_SUMMARY "Text I/O support library: the statement interface and the static library")
set(CPACK_RPM_DEVELOPMENT_PACKAGE_DESCRIPTION
"The library behind varnelo_1 and varnelo_2, for programs of the same kind:
console and file output and input statements whose records, formats and
run-time error reports are fixed to the byte. This package holds the
header textio.h, the static library with the process entry, a CMake
package (find_package(textio CONFIG), target textio::textio) and textio.pc.")
# With the page on writing a program on the library as its documentation.
set(CPACK_RPM_DEVELOPMENT_USER_FILELIST "%license /usr/share/licenses/textio-devel/COPYING"
                                        "%doc /usr/share/doc/textio-devel/library.md")

# Only the folders the packages bring are theirs, not /usr and the others
# every system has.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/licenses /usr/share/man /usr/share/man/man1 /usr/include
    /usr/${CPACK_VARNELO_RPM_LIBDIR} /usr/${CPACK_VARNELO_RPM_LIBDIR}/cmake /usr/${CPACK_VARNELO_RPM_LIBDIR}/pkgconfig)

# A statically linked program needs no library; otherwise rpmbuild works
# the dependencies out from the programs. For the library it finds that
# textio.pc needs pkg-config, and gives the package pkgconfig(textio).
if(VARNELO_STATIC)
  set(CPACK_RPM_PROGRAMS_PACKAGE_AUTOREQ OFF)
endif()

# The same commit gives the same packages: the build time is
# SOURCE_DATE_EPOCH (as is every file's, cmake/package_staging.cmake), the
# build host a fixed name. The files go in as installed: the programs are
# stripped already, the manual pages compressed, and the static library
# keeps its debug information, which a program linked with it needs to be
# debugged.
set(CPACK_RPM_SPEC_MORE_DEFINE
"%define packager ${VARNELO_MAINTAINER}
%define __os_install_post %{nil}
%define use_source_date_epoch_as_buildtime 1
%define _buildhost reproducible
%define _build_id_links none")
