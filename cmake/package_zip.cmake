# Run by CPack after it has made the Windows ZIP: the archive is written
# again from the staged files, with its members in name order rather than
# in the order the directory lists them, each with the time stamp of
# cmake/package_staging.cmake and no owner or Unix time fields (zip -X),
# so that it does not depend on the machine or on who builds it.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
find_program(ZIP zip REQUIRED)
find_program(TOUCH touch REQUIRED)
get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)
get_filename_component(staging ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
file(GLOB_RECURSE members RELATIVE ${staging} ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT members)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE ${package})
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND ${TOUCH} -d @$ENV{SOURCE_DATE_EPOCH} ${members}
                    WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -D -9 -q ${package} ${members}
                  WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
