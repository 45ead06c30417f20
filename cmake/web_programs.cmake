# The WebAssembly forms of each program, from the same objects and the
# same platform layer (textio/platform/platform_web.cpp); each is one
# JavaScript file with the WebAssembly module inside it (SINGLE_FILE):
#   <program>.js   the target itself, a command-line program for node on
#                  the process's standard streams and environment
#                  (textio/platform/platform_web_node.js) and the real
#                  files of its working directory (NODERAWFS); beside it
#                  the script <program>, the same program behind a line
#                  that has node run it, so that it is started as a native
#                  program is
#   <program>_web_module.js  the target <program>_web_module, for a web
#                  page, made for the programs a user runs: a module
#                  factory named after the program (createVarnelo1 for
#                  varnelo_1), whose instance takes its standard streams
#                  from the page's Module.textio (in the worker the page
#                  runs it in), runs in emscripten's file
#                  system in memory (Module.FS) and tells its exit status
#                  to Module.onExit
# Both wait in a read of standard input through Asyncify, exit through
# EXIT_RUNTIME, and grow their memory for the longest record (16 MiB).

find_program(VARNELO_NODE NAMES node nodejs REQUIRED NO_CMAKE_FIND_ROOT_PATH)

set(web_common_options
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['textio_read_input']"
  -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)

# `target` as a command-line program for node, with its script.
function(varnelo_web_node_program target)
  set(host_js ${CMAKE_SOURCE_DIR}/web/textio_host.js)
  set(pre_js ${CMAKE_SOURCE_DIR}/textio/platform/platform_web_node.js)
  target_link_options(${target} PRIVATE ${web_common_options}
    -sENVIRONMENT=node -sNODERAWFS=1 "SHELL:--pre-js \"${host_js}\"" "SHELL:--pre-js \"${pre_js}\"")
  set(make_script ${CMAKE_SOURCE_DIR}/cmake/web_node_script.cmake)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${host_js} ${pre_js} ${make_script})
  # A node script, not a shell's, which would complain in a current
  # directory that has been deleted. It holds the whole program, so that a
  # copy of it alone runs anywhere: a test's run as another user takes a
  # copy, and may not reach the build directory (one in root's home).
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DSCRIPT=$<TARGET_FILE_DIR:${target}>/${target}
            -DNODE=${VARNELO_NODE} -P ${make_script}
    VERBATIM)
endfunction()

# The global name of the page's module factory of `target`, in `out`:
# varnelo_1 -> createVarnelo1, varnelo_2_simd128 -> createVarnelo2Simd128.
function(varnelo_web_factory_name target out)
  string(REPLACE "_" ";" words ${target})
  set(name create)
  foreach(word IN LISTS words)
    string(SUBSTRING ${word} 0 1 first)
    string(SUBSTRING ${word} 1 -1 rest)
    string(TOUPPER ${first} first)
    string(APPEND name ${first}${rest})
  endforeach()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# `target` for node, and given `web_module`, the page's module of it as
# <target>_web_module, linking what `target` links.
function(varnelo_web_program target web_module)
  varnelo_web_node_program(${target})
  if(NOT web_module)
    return()
  endif()
  set(module ${target}_web_module)
  get_target_property(sources ${target} SOURCES)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  add_executable(${module})
  if(sources)
    target_sources(${module} PRIVATE ${sources})
  endif()
  if(libraries)
    target_link_libraries(${module} PRIVATE ${libraries})
  endif()
  varnelo_web_factory_name(${target} export_name)
  target_link_options(${module} PRIVATE ${web_common_options}
    -sENVIRONMENT=web,worker -sMODULARIZE=1 -sEXPORT_NAME=${export_name} "-sEXPORTED_RUNTIME_METHODS=['FS']")
endfunction()
