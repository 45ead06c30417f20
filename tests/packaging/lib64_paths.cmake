# Included after project() by the outside project built against the RPM's
# library: CMake on an RPM system looks for packages and libraries in
# lib64, which CMake on Debian does not.
set_property(GLOBAL PROPERTY FIND_LIBRARY_USE_LIB64_PATHS TRUE)
