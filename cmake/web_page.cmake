# A page that runs programs on the library in a browser tab, one
# self-contained file that opens from disk or from any static server and
# fetches nothing, and the forms of a WebAssembly program it needs. The
# tree's web build includes this file (cmake/web_programs.cmake); the
# library installed from that build brings it with its CMake package, so
# that a program of one's own, configured with emscripten's CMake, gets a
# page of its own by one call (docs/library.md):
#   find_package(textio CONFIG REQUIRED)
#   add_executable(total total.cpp)
#   target_link_libraries(total PRIVATE textio::textio)
#   textio_add_page(total_page ${CMAKE_BINARY_DIR}/total.html
#     PROGRAMS "total|the total price of pieces|total.dat|total")
#
# Where the files are, set by whoever includes this file:
#   TEXTIO_WEB_HOST_SCRIPTS  what a program for node has in front of its
#                  module: textio_host.js, then platform_web_node.js
#   TEXTIO_WEB_NODE_SCRIPT  web_node_script.cmake, which makes the node
#                  script of a program
#   TEXTIO_PAGE_FILES  the folder of the page's template (page.html.in),
#                  style (page.css), scripts, their list (page_scripts.txt)
#                  and inline.js
#   TEXTIO_PAGE_XTERM  the terminal emulator's package folder (css/xterm.css,
#                  lib/xterm.js)
#   TEXTIO_PAGE_DEPENDS  what a page waits for besides those files (the
#                  tree's: the npm ci that installs the terminal emulator)

find_program(TEXTIO_NODE NAMES node nodejs REQUIRED NO_CMAKE_FIND_ROOT_PATH)

# What a program on the library links with for WebAssembly, as usage
# requirements of `target` (INTERFACE: the library, whose programs get
# them) or its own (PRIVATE): a read of standard input that waits for the
# host (Asyncify), the run's end as the host's (EXIT_RUNTIME), memory that
# grows for the longest record (16 MiB). Then one of two forms, by a
# property of the program's target:
#   the program for node (no TEXTIO_WEB_FACTORY): one JavaScript file with
#                  the module inside it (SINGLE_FILE), its standard streams
#                  and environment the process's, through the host scripts
#                  put in front of it, its files the real ones (NODERAWFS)
#   the page's module (TEXTIO_WEB_FACTORY names its factory): a factory
#                  that makes an instance on the page's Module.textio, in
#                  emscripten's file system in memory (Module.FS), for a
#                  page and the worker it runs the module in; the script,
#                  and beside it the binary (<target>.wasm), which the page
#                  compiles once and hands to each run (instantiateWasm);
#                  the instance is made before its run starts it (callMain)
#   textio_web_link_options(TARGET INTERFACE|PRIVATE)
function(textio_web_link_options target scope)
  set(module $<BOOL:$<TARGET_PROPERTY:TEXTIO_WEB_FACTORY>>)
  set(node $<NOT:${module}>)
  set(pre_js "")
  foreach(script IN LISTS TEXTIO_WEB_HOST_SCRIPTS)
    list(APPEND pre_js "$<${node}:SHELL:--pre-js \"${script}\">")
  endforeach()
  target_link_options(${target} ${scope}
    -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['textio_read_input']"
    -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    $<${node}:-sSINGLE_FILE=1> $<${node}:-sENVIRONMENT=node> $<${node}:-sNODERAWFS=1> ${pre_js}
    $<${module}:-sENVIRONMENT=web$<COMMA>worker> $<${module}:-sMODULARIZE=1>
    $<${module}:-sEXPORT_NAME=$<TARGET_PROPERTY:TEXTIO_WEB_FACTORY>>
    "$<${module}:-sEXPORTED_RUNTIME_METHODS=['FS','callMain']>")
  if(scope STREQUAL "INTERFACE")
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_DEPENDS ${TEXTIO_WEB_HOST_SCRIPTS})
  else()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TEXTIO_WEB_HOST_SCRIPTS})
  endif()
endfunction()

# Beside the program for node, <program>.js, the script <program>: the
# same program behind a line that has node run it, so that it is started
# as a native program is. A node script, not a shell's, which would
# complain in a current directory that has been deleted. It holds the
# whole program, so that a copy of it alone runs anywhere. Called where
# `target` is made.
function(textio_web_node_script target)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TEXTIO_WEB_NODE_SCRIPT})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DSCRIPT=$<TARGET_FILE_DIR:${target}>/${target}
            -DNODE=${TEXTIO_NODE} -P ${TEXTIO_WEB_NODE_SCRIPT}
    VERBATIM)
  set_property(TARGET ${target} PROPERTY TEXTIO_WEB_NODE_SCRIPT ON)
endfunction()

# The global name of the page's module factory of `target`, in `out`:
# varnelo_1 -> createVarnelo1, varnelo_2_simd128 -> createVarnelo2Simd128.
function(textio_web_factory_name target out)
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

# The page's module of the program `target`: the target
# <target>_web_module, <target>_web_module.js beside the program, built
# from what `target` is built from and linking what it links.
function(textio_web_module target)
  set(module ${target}_web_module)
  add_executable(${module})
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  get_target_property(sources ${target} SOURCES)
  if(NOT sources)
    set(sources "")
  endif()
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "^\\$<" AND NOT IS_ABSOLUTE "${source}")
      if(EXISTS "${source_dir}/${source}")
        set(source "${source_dir}/${source}")
      else()
        set(source "${binary_dir}/${source}")
      endif()
    endif()
    target_sources(${module} PRIVATE "${source}")
  endforeach()
  # The program's own settings, which its folder gave it when it was made.
  foreach(property IN ITEMS LINK_LIBRARIES INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS
                            COMPILE_FEATURES LINK_OPTIONS LINK_DIRECTORIES CXX_STANDARD CXX_STANDARD_REQUIRED
                            CXX_EXTENSIONS)
    get_target_property(value ${target} ${property})
    if(value)
      set_property(TARGET ${module} PROPERTY ${property} "${value}")
    else()
      set_property(TARGET ${module} PROPERTY ${property})
    endif()
  endforeach()
  get_target_property(output_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT output_dir)
    set(output_dir ${binary_dir})
  endif()
  textio_web_factory_name(${target} factory)
  set_target_properties(${module} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${output_dir} TEXTIO_WEB_FACTORY ${factory})
endfunction()

# The files of a page's scripts list (page_scripts.txt: a script a line,
# in the order the page runs them, "text ID" after one it reads as text;
# # starts a comment), in `out`, for what depends on them and installs
# them; inline.js reads the same list for the page.
function(textio_page_scripts list out)
  file(STRINGS ${list} lines)
  set(scripts "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t].*" "" script "${line}")
    list(APPEND scripts ${script})
  endforeach()
  set(${out} ${scripts} PARENT_SCOPE)
endfunction()

# `text` as a JSON string, quotes and all, in `out`.
function(textio_json_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# A page that runs the programs of a table, one row each, in one file
# PAGE, made by the target TARGET (built by default). A row is
#   "program|what it does|the file it writes|module,module..."
# the program's name as the page shows it, its Run button's words, and
# the program targets whose modules the page runs it by, in the order it
# tries them: a target named ..._simd128, built with WebAssembly's SIMD,
# is taken where the browser validates SIMD, the next one elsewhere. Each
# module target gets the page's module and its script for node (unless it
# has them): the module is built from what the program is built from when
# the function is called, which is therefore called once the program's
# target is complete, where it was made. TITLE is the page's title,
# HEADING its heading (by default the name of PAGE without its
# extension), ABOUT the sentence under it. DATABASE names the browser's
# database the page keeps its files in (by default the name of PAGE
# without its extension), which a page of another name takes over by
# naming it; OLD_FILES_KEY, the localStorage item an older form of the
# page kept its files in, which the page moves into that database (by
# default none). The page has both in its element #page-settings
# ({"database": name, "oldFilesKey": key or null}).
#   textio_add_page(TARGET PAGE [TITLE text] [HEADING text] [ABOUT text]
#                   [DATABASE name] [OLD_FILES_KEY key] PROGRAMS row...)
function(textio_add_page target output)
  cmake_parse_arguments(PARSE_ARGV 2 page "" "TITLE;HEADING;ABOUT;DATABASE;OLD_FILES_KEY" "PROGRAMS")
  if(page_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "textio_add_page(${target}): unknown arguments ${page_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT page_PROGRAMS)
    message(FATAL_ERROR "textio_add_page(${target}): no PROGRAMS")
  endif()
  get_filename_component(name ${output} NAME_WE)
  if(NOT DEFINED page_HEADING)
    set(page_HEADING ${name})
  endif()
  if(NOT DEFINED page_TITLE)
    set(page_TITLE ${page_HEADING})
  endif()
  if(NOT DEFINED page_ABOUT)
    set(page_ABOUT "A console program, run here in the browser.")
  endif()
  if(NOT DEFINED page_DATABASE)
    set(page_DATABASE ${name})
  endif()

  # What the page's script is told besides the table: where it keeps its
  # files, and where an older form of it kept them.
  set(settings ${CMAKE_CURRENT_BINARY_DIR}/${name}.page-settings.json)
  textio_json_string("${page_DATABASE}" database)
  if(DEFINED page_OLD_FILES_KEY)
    textio_json_string("${page_OLD_FILES_KEY}" old_files_key)
  else()
    set(old_files_key null)
  endif()
  file(GENERATE OUTPUT ${settings} CONTENT "{\"database\": ${database}, \"oldFilesKey\": ${old_files_key}}\n")

  # The table the page, its buttons and the tests read, programs.json,
  # with each module's factory name; the modules are inlined under their
  # target's name.
  set(table ${CMAKE_CURRENT_BINARY_DIR}/${name}.programs.json)
  set(rows "")
  set(module_args "")
  set(module_targets "")
  foreach(row IN LISTS page_PROGRAMS)
    string(REPLACE "|" ";" fields "${row}")
    list(LENGTH fields count)
    if(NOT count EQUAL 4)
      message(FATAL_ERROR "textio_add_page(${target}): \"${row}\" is not program|what it does|file|modules")
    endif()
    set(json "")
    foreach(field IN LISTS fields)
      textio_json_string("${field}" field)
      list(APPEND json "${field}")
    endforeach()
    list(GET json 0 program)
    list(GET json 1 about)
    list(GET json 2 writes)
    list(GET fields 3 modules)
    string(REPLACE "," ";" modules "${modules}")
    set(entries "")
    foreach(module IN LISTS modules)
      if(NOT TARGET ${module})
        message(FATAL_ERROR "textio_add_page(${target}): the module ${module} of \"${row}\" is no target")
      endif()
      if(NOT TARGET ${module}_web_module)
        textio_web_module(${module})
      endif()
      get_target_property(node_script ${module} TEXTIO_WEB_NODE_SCRIPT)
      if(NOT node_script)
        textio_web_node_script(${module})
      endif()
      textio_web_factory_name(${module} factory)
      if(module MATCHES "_simd128$")
        set(simd true)
      else()
        set(simd false)
      endif()
      list(APPEND entries "{\"factory\": \"${factory}\", \"script\": \"${module}_web_module\", \"simd\": ${simd}}")
      list(APPEND module_args modules/${module}_web_module=$<TARGET_FILE:${module}_web_module>
                              binaries/${module}_web_module.wasm=$<TARGET_FILE_DIR:${module}_web_module>/${module}_web_module.wasm)
      list(APPEND module_targets ${module}_web_module)
    endforeach()
    list(JOIN entries ", " entries)
    list(APPEND rows "  {\"name\": ${program}, \"about\": ${about}, \"writes\": ${writes}, \"modules\": [${entries}]}")
  endforeach()
  list(JOIN rows ",\n" rows)
  file(GENERATE OUTPUT ${table} CONTENT "[\n${rows}\n]\n")

  # The template with the page's own words, as HTML.
  foreach(text IN ITEMS TITLE HEADING ABOUT)
    string(REPLACE "&" "&amp;" html "${page_${text}}")
    string(REPLACE "<" "&lt;" html "${html}")
    string(REPLACE ">" "&gt;" html "${html}")
    set(TEXTIO_PAGE_${text} "${html}")
  endforeach()
  set(template ${CMAKE_CURRENT_BINARY_DIR}/${name}.html.in)
  configure_file(${TEXTIO_PAGE_FILES}/page.html.in ${template} @ONLY)

  set(files ${TEXTIO_PAGE_FILES})
  # The page's own scripts, as its list has them (page_scripts.txt): the
  # list goes to inline.js, which puts them in the page in its order; the
  # page is made again when the list or one of them changes.
  textio_page_scripts(${files}/page_scripts.txt script_files)
  list(TRANSFORM script_files PREPEND ${files}/)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files}/page_scripts.txt)
  add_custom_command(OUTPUT ${output}
    COMMAND ${TEXTIO_NODE} ${files}/inline.js ${template} ${output}
            xterm.css=${TEXTIO_PAGE_XTERM}/css/xterm.css
            page.css=${files}/page.css
            xterm.js=${TEXTIO_PAGE_XTERM}/lib/xterm.js
            programs.json=${table}
            page-settings.json=${settings}
            ${module_args}
            page_scripts.txt=${files}/page_scripts.txt
    DEPENDS ${files}/inline.js ${template} ${files}/page.css ${files}/page_scripts.txt ${script_files} ${table}
            ${settings} ${TEXTIO_PAGE_DEPENDS} ${module_targets}
    COMMENT "Making the page ${name}.html"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
