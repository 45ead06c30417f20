# npm packages a build needs, installed from a lock file alone by npm ci
# into a folder of the build: the files of `lock_dir`'s package.json and
# package-lock.json copied to `folder`, npm ci run there, and a stamp
# touched, since the installed files keep the packages' own times. The
# stamp's path goes to `stamp`, for the commands and targets that wait
# for the install.
#   varnelo_npm_ci(FOLDER folder LOCK_DIR lock_dir STAMP stamp COMMENT text)
function(varnelo_npm_ci)
  cmake_parse_arguments(PARSE_ARGV 0 npm "" "FOLDER;LOCK_DIR;STAMP;COMMENT" "")
  set(installed ${npm_FOLDER}/installed.stamp)
  file(MAKE_DIRECTORY ${npm_FOLDER})
  add_custom_command(OUTPUT ${installed}
    COMMAND ${CMAKE_COMMAND} -E copy ${npm_LOCK_DIR}/package.json ${npm_LOCK_DIR}/package-lock.json ${npm_FOLDER}
    COMMAND ${VARNELO_NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
    COMMAND ${CMAKE_COMMAND} -E touch ${installed}
    WORKING_DIRECTORY ${npm_FOLDER}
    DEPENDS ${npm_LOCK_DIR}/package.json ${npm_LOCK_DIR}/package-lock.json
    COMMENT "${npm_COMMENT}"
    VERBATIM)
  set(${npm_STAMP} ${installed} PARENT_SCOPE)
endfunction()
