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
#                  page, made for the programs a page runs: a module
#                  factory named after the program (createVarnelo1 for
#                  varnelo_1), whose instance takes its standard streams
#                  from the page's Module.textio (in the worker the page
#                  runs it in), runs in emscripten's file
#                  system in memory (Module.FS) and tells its exit status
#                  to Module.onExit
# Both wait in a read of standard input through Asyncify, exit through
# EXIT_RUNTIME, and grow their memory for the longest record (16 MiB).
# What they link with is the library's (textio/CMakeLists.txt); the
# functions that make them and the page are those the library installed
# from this build brings (cmake/web_page.cmake).

set(TEXTIO_WEB_HOST_SCRIPTS ${CMAKE_SOURCE_DIR}/web/textio_host.js
                            ${CMAKE_SOURCE_DIR}/textio/platform/platform_web_node.js)
set(TEXTIO_WEB_NODE_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/web_node_script.cmake)
# The terminal emulator and what installs it are web/CMakeLists.txt's.
set(TEXTIO_PAGE_FILES ${CMAKE_SOURCE_DIR}/web)
include(${CMAKE_SOURCE_DIR}/cmake/web_page.cmake)

# `target`, which does not link the library, as a command-line program for
# node, with its script.
function(varnelo_web_node_program target)
  textio_web_link_options(${target} PRIVATE)
  textio_web_node_script(${target})
endfunction()
