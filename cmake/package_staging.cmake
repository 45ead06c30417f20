# Run by CPack between staging the installed files and archiving them.
# Everything in the archive gets one time stamp: SOURCE_DATE_EPOCH when
# the caller sets it, else the time of the commit the sources are at, so
# that two builds of one commit give the same bytes. The Debian package
# of static programs also gets its lintian overrides here, as they belong
# to no other install.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_VARNELO_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_result ERROR_QUIET)
  if(git_result EQUAL 0 AND NOT commit_time STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
  else()
    message(WARNING "SOURCE_DATE_EPOCH is not set and ${CPACK_VARNELO_SOURCE_DIR} is not a git clone: "
                    "the package members keep the times of the files")
  endif()
endif()

set(staged ${CPACK_TEMPORARY_DIRECTORY})
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_VARNELO_STATIC)
  set(overrides ${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides)
  file(MAKE_DIRECTORY ${overrides})
  file(COPY_FILE ${CPACK_VARNELO_SOURCE_DIR}/cmake/debian/lintian-overrides ${overrides}/${CPACK_PACKAGE_NAME})
endif()
