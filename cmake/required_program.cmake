# A program that a build or its tests cannot go without: found as
# find_program finds it, into the cache variable VARIABLE, or the
# configuration stops with a message that names the Debian packages to
# install for it. VARIABLE set beforehand to a path takes that path, and
# stops the same way where no file is there.
#   varnelo_require_program(VARIABLE NAMES NAME... PACKAGES PACKAGE...
#                           [FOR WHAT] [NO_CMAKE_FIND_ROOT_PATH])
# WHAT says what needs it ("the Windows build"); a package NAME:i386 is
# said to need the i386 architecture added to dpkg first.
function(varnelo_require_program variable)
  cmake_parse_arguments(PARSE_ARGV 1 tool "NO_CMAKE_FIND_ROOT_PATH" "FOR" "NAMES;PACKAGES")
  set(root_path "")
  if(tool_NO_CMAKE_FIND_ROOT_PATH)
    set(root_path NO_CMAKE_FIND_ROOT_PATH)
  endif()
  find_program(${variable} NAMES ${tool_NAMES} ${root_path})
  if(${variable} AND EXISTS "${${variable}}")
    return()
  endif()
  list(GET tool_NAMES 0 name)
  if(NOT tool_FOR)
    set(tool_FOR "This build")
  endif()
  list(JOIN tool_PACKAGES " " packages)
  set(architecture "")
  if(packages MATCHES ":i386")
    set(architecture " (after dpkg --add-architecture i386 and apt-get update)")
  endif()
  if(${variable})
    set(where "${variable} names ${${variable}}, where there is none")
  else()
    set(where "it is not on PATH")
  endif()
  message(FATAL_ERROR "${tool_FOR} cannot go without ${name}, and ${where}. "
                      "Install Debian's ${packages}: apt-get install ${packages}${architecture}")
endfunction()
