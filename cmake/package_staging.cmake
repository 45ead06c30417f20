# Run by CPack between staging the installed files and archiving them.
# Everything in the archive gets one time stamp: SOURCE_DATE_EPOCH when
# the caller sets it, else the time of the commit the sources are at, so
# that two builds of one commit give the same bytes. The Debian package
# also gets its lintian overrides here, as they belong to no other install.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_VARNELO_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_result ERROR_QUIET)
  if(NOT git_result EQUAL 0 OR commit_time STREQUAL "")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set and ${CPACK_VARNELO_SOURCE_DIR} is not a git clone: "
                        "set it to the time the packages should carry (seconds since 1970)")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
endif()

set(staged ${CPACK_TEMPORARY_DIRECTORY})
if(CPACK_GENERATOR STREQUAL "DEB")
  set(overrides ${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides)
  file(MAKE_DIRECTORY ${overrides})
  file(COPY_FILE ${CPACK_VARNELO_SOURCE_DIR}/cmake/debian/lintian-overrides ${overrides}/${CPACK_PACKAGE_NAME})
endif()
