# Writes the library's CMake package and pkg-config file for a library
# folder LIBDIR (relative to the prefix) into OUT_DIR: at configure time
# for cmake --install, and again when a package puts the library where its
# system keeps libraries (cmake/package_staging.cmake).
#   textio_library_files(LIBDIR INCLUDEDIR VERSION OUT_DIR)
function(textio_library_files libdir includedir version out_dir)
  file(RELATIVE_PATH libdir_to_prefix /${libdir} /)
  string(REGEX REPLACE "/$" "" libdir_to_prefix "${libdir_to_prefix}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/textio-config.cmake.in ${out_dir}/cmake/textio/textio-config.cmake
                 @ONLY)
  if(EMSCRIPTEN)
    # The link options and the page, which pkg-config does not carry.
    set(datadir ${CMAKE_INSTALL_DATADIR})
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/textio-web.cmake.in ${out_dir}/cmake/textio/textio-web.cmake
                   @ONLY)
  else()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/textio.pc.in ${out_dir}/pkgconfig/textio.pc @ONLY)
  endif()
endfunction()
