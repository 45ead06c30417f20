# The two forms of each WebAssembly program, from the same objects and the
# same platform layer (textio/platform/platform_wasm.cpp); each is one
# JavaScript file with the WebAssembly module inside it (SINGLE_FILE):
#   <program>.js       for a web page: a module factory named after the
#                      program (createVarnelo1 for varnelo_1), whose
#                      instance takes its standard streams from the page's
#                      Module.textio, runs in emscripten's file system in
#                      memory (Module.FS) and tells its exit status to
#                      Module.onExit
#   <program>_node.js  a command-line program: `node varnelo_2_node.js`,
#                      on the process's standard streams and environment
#                      (textio/platform/wasm_node_streams.js) and the real
#                      files of its working directory (NODERAWFS)
# Both wait in a read of standard input through Asyncify, exit through
# EXIT_RUNTIME, and grow their memory for the longest record (16 MiB).

set(wasm_common_options
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['textio_read_input']"
  -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)

# Makes the executable `target` a command-line program for node.
function(varnelo_wasm_node_options target)
  set(pre_js ${CMAKE_SOURCE_DIR}/textio/platform/wasm_node_streams.js)
  target_link_options(${target} PRIVATE ${wasm_common_options}
    -sENVIRONMENT=node -sNODERAWFS=1 "SHELL:--pre-js ${pre_js}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${pre_js})
endfunction()

# The node form of `target`, linking what `target` links, as
# <target>_node.
function(varnelo_wasm_node_program target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  add_executable(${target}_node)
  if(sources)
    target_sources(${target}_node PRIVATE ${sources})
  endif()
  if(libraries)
    target_link_libraries(${target}_node PRIVATE ${libraries})
  endif()
  varnelo_wasm_node_options(${target}_node)
endfunction()

# `target` as the page's module, and its node form beside it.
function(varnelo_wasm_program target)
  # varnelo_1 -> createVarnelo1
  string(REPLACE "_" ";" words ${target})
  set(export_name create)
  foreach(word IN LISTS words)
    string(SUBSTRING ${word} 0 1 first)
    string(SUBSTRING ${word} 1 -1 rest)
    string(TOUPPER ${first} first)
    string(APPEND export_name ${first}${rest})
  endforeach()
  target_link_options(${target} PRIVATE ${wasm_common_options}
    -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=${export_name} "-sEXPORTED_RUNTIME_METHODS=['FS']")
  varnelo_wasm_node_program(${target})
endfunction()
