# The one time every package of a build carries: SOURCE_DATE_EPOCH when the
# caller sets it, else the time of the commit the sources are at, so that
# two builds of one commit give the same bytes. Empty outside a git clone
# without SOURCE_DATE_EPOCH; each caller says what that means for it.
function(varnelo_commit_time source_dir result)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${result} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND git -C ${source_dir} log -1 --format=%ct
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_result ERROR_QUIET)
  if(NOT git_result EQUAL 0)
    set(commit_time "")
  endif()
  set(${result} "${commit_time}" PARENT_SCOPE)
endfunction()
