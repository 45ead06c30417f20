# Read by CPack once for each generator, before it packages. CPack would
# put the project's summary line before the description of every Debian
# package; each description brings its own instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()

# Only the ZIP is written again after CPack has made it
# (cmake/package_zip.cmake); no other package runs a script then, nor says
# that it does.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  unset(CPACK_POST_BUILD_SCRIPTS)
endif()
