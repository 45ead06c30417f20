# The library installed for programs of its users' own: the statement
# interface, one static archive that holds every layer with the process
# entry, a CMake package (find_package(textio CONFIG) gives textio::textio)
# and a pkg-config file (cmake/library/). Everything goes in the install component
# "development", which the packages make into a package of its own.
# Installed from the web build, the library is the WebAssembly one, and
# its CMake package brings the page (cmake/web_page.cmake, and the page's
# files that web/CMakeLists.txt installs) in place of a pkg-config file.

# Every static or object library that `target` links, at any depth, in the
# order they are first met: the layers of the library, whatever targets
# they are split into.
function(textio_layers target out)
  set(found ${${out}})
  get_target_property(linked ${target} LINK_LIBRARIES)
  foreach(library IN LISTS linked)
    if(TARGET ${library} AND NOT library IN_LIST found)
      get_target_property(type ${library} TYPE)
      if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
        list(APPEND found ${library})
        textio_layers(${library} found)
      endif()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(layers textio)
textio_layers(textio layers)

# The archive keeps its debug information in every build type, as rpmlint
# asks of a static library: a program linked with it can only be debugged
# so (the Debian package strips it, as Debian strips a static library).
# The build types that ask for none (Release, MinSizeRel, none at all)
# compile the layers with -g, which adds sections and changes no
# instruction.
if(NOT EMSCRIPTEN)
  foreach(layer IN LISTS layers)
    target_compile_options(${layer} PRIVATE $<$<NOT:$<CONFIG:Debug,RelWithDebInfo>>:-g>)
  endforeach()
endif()

set(objects)
foreach(layer IN LISTS layers)
  list(APPEND objects $<TARGET_OBJECTS:${layer}>)
endforeach()

# One archive, so that a user's link line names one library and the linker
# finds each layer's objects however they call one another.
add_library(textio_installed STATIC ${objects})
set_target_properties(textio_installed PROPERTIES
  OUTPUT_NAME textio LINKER_LANGUAGE CXX ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/library)
install(TARGETS textio_installed ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# The headers sit in a folder of their own: the statement interface, and
# the typed interface over it (textio.hpp) with the three it includes.
set(textio_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/textio)
set(textio_headers textio.h textio_units.h textio.hpp textio_format.hpp textio_format_check.hpp textio_real.hpp)
list(TRANSFORM textio_headers PREPEND ${CMAKE_SOURCE_DIR}/textio/include/)
install(FILES ${textio_headers}
        DESTINATION ${textio_include_dir} COMPONENT development)

include(${CMAKE_SOURCE_DIR}/cmake/library/library_files.cmake)
set(library_files ${CMAKE_BINARY_DIR}/library)
textio_library_files(${CMAKE_INSTALL_LIBDIR} ${textio_include_dir} ${PROJECT_VERSION} ${library_files})
include(CMakePackageConfigHelpers)
# A newer version serves a program written for an older one of the same
# major version.
write_basic_package_version_file(${library_files}/cmake/textio/textio-config-version.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
if(EMSCRIPTEN)
  install(DIRECTORY ${library_files}/cmake DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake ${CMAKE_SOURCE_DIR}/cmake/web_node_script.cmake
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/textio COMPONENT development)
else()
  install(DIRECTORY ${library_files}/cmake ${library_files}/pkgconfig DESTINATION ${CMAKE_INSTALL_LIBDIR}
          COMPONENT development)
endif()
