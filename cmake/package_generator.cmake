# Read by CPack once for each generator, before it packages. CPack would
# put the project's summary line before the description of every Debian
# package; each description brings its own instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
