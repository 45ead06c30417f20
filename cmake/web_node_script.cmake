# The node script of a WebAssembly program for node: the program's
# JavaScript (PROGRAM) behind a line that has node (NODE) run it, as the
# executable file SCRIPT.
#   cmake -DPROGRAM=... -DSCRIPT=... -DNODE=... -P web_node_script.cmake
file(READ "${PROGRAM}" program)
file(WRITE "${SCRIPT}.new" "#!${NODE} --no-experimental-fetch\n${program}")
file(CHMOD "${SCRIPT}.new"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(RENAME "${SCRIPT}.new" "${SCRIPT}")
