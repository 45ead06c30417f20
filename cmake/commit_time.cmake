# The one time every package of a build carries: SOURCE_DATE_EPOCH when the
# caller sets it, else the time of the commit the sources are at, so that
# two builds of one commit give the same bytes. Without SOURCE_DATE_EPOCH,
# when git is not installed or finds no commit in the sources, the time is
# empty and `why` says which of the two it is; each caller says what that
# means for it.
#   varnelo_commit_time(SOURCE_DIR RESULT_VARIABLE WHY_VARIABLE)
function(varnelo_commit_time source_dir result why)
  set(${why} "" PARENT_SCOPE)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${result} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
    return()
  endif()
  set(${result} "" PARENT_SCOPE)
  # Where a shell finds it: on the PATH.
  find_program(git_program git NO_CACHE NO_DEFAULT_PATH PATHS ENV PATH)
  if(NOT git_program)
    string(CONCAT message "SOURCE_DATE_EPOCH is not set, and git, which gives the time of the commit, is not "
                  "installed. Install git, or set SOURCE_DATE_EPOCH to the time the packages are to carry, in "
                  "seconds since 1970 (the commit's is what git log -1 --format=%ct shows in a clone).")
    set(${why} "${message}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${git_program} -C ${source_dir} log -1 --format=%ct
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_VARIABLE git_error ERROR_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_result)
  if(NOT git_result EQUAL 0 OR commit_time STREQUAL "")
    # What git says: most often that this is no git clone, but a clone of
    # another owner's is refused too (safe.directory).
    string(REGEX REPLACE "\n.*" "" git_error "${git_error}")
    string(CONCAT message "SOURCE_DATE_EPOCH is not set, and git finds no commit in ${source_dir} (${git_error}). "
                  "Build from a git clone, or set SOURCE_DATE_EPOCH to the time the packages are to carry, in "
                  "seconds since 1970.")
    set(${why} "${message}" PARENT_SCOPE)
    return()
  endif()
  set(${result} "${commit_time}" PARENT_SCOPE)
endfunction()
