# The programs' Windows resources: the icon (the art tool's 16, 32 and 64 pixel pictures,
# each drawn at its size, and the 256 one, in one .ico made by icotool of icoutils), the
# manifest (cmake/windows.manifest.in) and the version information. OSTREVANNE_WINDOWS_RC
# is the game's script and OSTREVANNE_WINDOWS_REPLAY_RC the replay tool's, for the
# programs' sources.
find_program(OSTREVANNE_ICOTOOL icotool REQUIRED)
set(_icon "${PROJECT_BINARY_DIR}/generated/ostrevanne.ico")
set(_icons "${PROJECT_SOURCE_DIR}/icons/ostrevanne-16.png"
  "${PROJECT_SOURCE_DIR}/icons/ostrevanne-32.png" "${PROJECT_SOURCE_DIR}/icons/ostrevanne-64.png")
add_custom_command(OUTPUT "${_icon}"
  COMMAND "${OSTREVANNE_ICOTOOL}" -c -o "${_icon}" ${_icons}
          "--raw=${PROJECT_SOURCE_DIR}/icons/ostrevanne-256.png"
  DEPENDS ${_icons} "${PROJECT_SOURCE_DIR}/icons/ostrevanne-256.png"
  VERBATIM)
set(_manifest "${PROJECT_BINARY_DIR}/generated/ostrevanne.manifest")
configure_file("${PROJECT_SOURCE_DIR}/cmake/windows.manifest.in" "${_manifest}" @ONLY)
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" _copyright REGEX "^Copyright")
string(REPLACE "(c)" "\\251" _copyright "${_copyright}")
set(_numbers "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")

# windows_rc(FILE NAME DESCRIPTION): a resource script for the program NAME.exe. Written
# only when it changes, so that a configure alone rebuilds nothing.
function(windows_rc file name description)
  file(CONFIGURE OUTPUT "${file}" CONTENT "1 ICON \"${_icon}\"
1 24 \"${_manifest}\"
1 VERSIONINFO
FILEVERSION ${_numbers}
PRODUCTVERSION ${_numbers}
FILEOS 0x40004
FILETYPE 0x1
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040904B0\"
    BEGIN
      VALUE \"CompanyName\", \"The Ostrevanne developers\"
      VALUE \"FileDescription\", \"${description}\"
      VALUE \"FileVersion\", \"${PROJECT_VERSION}\"
      VALUE \"InternalName\", \"${name}\"
      VALUE \"LegalCopyright\", \"${_copyright} (MIT licence)\"
      VALUE \"OriginalFilename\", \"${name}.exe\"
      VALUE \"ProductName\", \"Ostrevanne\"
      VALUE \"ProductVersion\", \"${PROJECT_VERSION}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x409, 1200
  END
END
")
  set_source_files_properties("${file}" PROPERTIES OBJECT_DEPENDS "${_icon};${_manifest}")
endfunction()

set(OSTREVANNE_WINDOWS_RC "${PROJECT_BINARY_DIR}/generated/ostrevanne.rc")
windows_rc("${OSTREVANNE_WINDOWS_RC}" ostrevanne "Ostrevanne, a side-view action game")
set(OSTREVANNE_WINDOWS_REPLAY_RC "${PROJECT_BINARY_DIR}/generated/ostrevanne-replay.rc")
windows_rc("${OSTREVANNE_WINDOWS_REPLAY_RC}" ostrevanne-replay
  "Ostrevanne's replay tool: a session's trace, one line a pass")
