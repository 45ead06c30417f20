# A version resource in each Windows program, compiled by the mingw
# resource compiler: product name, file description, the project's
# version and the original file name.
enable_language(RC)

function(varnelo_version_resource target description)
  set(VARNELO_PROGRAM ${target})
  set(VARNELO_DESCRIPTION ${description})
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_version.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
