# Run by `cmake --install`: writes the desktop entry with the game's installed path.
# Set before it: OSTREVANNE_DESKTOP_IN, OSTREVANNE_DESKTOP_OUT, OSTREVANNE_BINDIR.
set(exec "${OSTREVANNE_BINDIR}/ostrevanne")
if(NOT IS_ABSOLUTE "${exec}")
  set(exec "${CMAKE_INSTALL_PREFIX}/${exec}")
endif()
# The entry's Exec key takes a path as it is when it holds none of the characters the format
# reserves, and in double quotes when it holds spaces besides; otherwise the entry names the
# command, to be found on PATH.
if(exec MATCHES "^[A-Za-z0-9_./+,@:-]+$")
elseif(exec MATCHES "^[A-Za-z0-9_./+,@: -]+$")
  set(exec "\"${exec}\"")
else()
  set(exec ostrevanne)
endif()
set(OSTREVANNE_DESKTOP_EXEC "${exec}")
configure_file("${OSTREVANNE_DESKTOP_IN}" "${OSTREVANNE_DESKTOP_OUT}" @ONLY)
