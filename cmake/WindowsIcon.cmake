# The game's icon as a Windows resource: the art tool's 64 and 256 pixel pictures in one
# .ico (icotool, of icoutils), named by a resource script; OSTREVANNE_WINDOWS_RC is the
# script, for the programs' sources.
find_program(OSTREVANNE_ICOTOOL icotool REQUIRED)
set(_icon "${PROJECT_BINARY_DIR}/generated/ostrevanne.ico")
add_custom_command(OUTPUT "${_icon}"
  COMMAND "${OSTREVANNE_ICOTOOL}" -c -o "${_icon}" "${PROJECT_SOURCE_DIR}/icons/ostrevanne-64.png"
          "--raw=${PROJECT_SOURCE_DIR}/icons/ostrevanne-256.png"
  DEPENDS "${PROJECT_SOURCE_DIR}/icons/ostrevanne-64.png"
          "${PROJECT_SOURCE_DIR}/icons/ostrevanne-256.png"
  VERBATIM)
set(OSTREVANNE_WINDOWS_RC "${PROJECT_BINARY_DIR}/generated/ostrevanne.rc")
# Written only when it changes, so that a configure alone rebuilds nothing.
file(CONFIGURE OUTPUT "${OSTREVANNE_WINDOWS_RC}" CONTENT "1 ICON \"${_icon}\"\n")
set_source_files_properties("${OSTREVANNE_WINDOWS_RC}" PROPERTIES OBJECT_DEPENDS "${_icon}")
