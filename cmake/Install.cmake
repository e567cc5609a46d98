# `cmake --install BUILD --prefix P` installs the game in the GNUInstallDirs layout:
#   P/bin/ostrevanne                    a launcher that enters the data folder and starts
#   P/libexec/ostrevanne/ostrevanne     the program, which reads img/ and music/ there
#   P/share/ostrevanne/{img,music}      the pictures and the music
#   P/share/applications/ostrevanne.desktop, P/share/icons/hicolor/NxN/apps/ostrevanne.png
# The launcher finds the rest by paths relative to itself, so P may differ from the prefix
# given at configure time. Every rule belongs to the component "game", which the install
# test installs alone: `--component game` writes its list of files to
# install_manifest_game.txt and leaves a player's install_manifest.txt alone.
include(GNUInstallDirs)

set(OSTREVANNE_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/ostrevanne")
set(OSTREVANNE_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/ostrevanne")

# Relative paths from the launcher's folder, worked out on a stand-in root (the install
# directories are relative to the prefix unless the packager made them absolute).
function(_ostrevanne_from_bin out dir)
  set(root "/ostrevanne-prefix")
  set(from "${CMAKE_INSTALL_BINDIR}")
  if(NOT IS_ABSOLUTE "${from}")
    set(from "${root}/${from}")
  endif()
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${root}/${dir}")
  endif()
  file(RELATIVE_PATH relative "${from}" "${dir}")
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()
_ostrevanne_from_bin(OSTREVANNE_DATA_FROM_BIN "${OSTREVANNE_INSTALL_DATA_DIR}")
_ostrevanne_from_bin(OSTREVANNE_PROGRAM_FROM_BIN "${OSTREVANNE_INSTALL_PROGRAM_DIR}/ostrevanne")
configure_file("${PROJECT_SOURCE_DIR}/tools/install/ostrevanne.in"
  "${PROJECT_BINARY_DIR}/install/ostrevanne" @ONLY)

install(TARGETS ostrevanne RUNTIME DESTINATION "${OSTREVANNE_INSTALL_PROGRAM_DIR}" COMPONENT game)
install(PROGRAMS "${PROJECT_BINARY_DIR}/install/ostrevanne" DESTINATION "${CMAKE_INSTALL_BINDIR}"
  COMPONENT game)
# The pictures and the music, as committed.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/img/" DESTINATION "${OSTREVANNE_INSTALL_DATA_DIR}/img"
  COMPONENT game FILES_MATCHING PATTERN "*.png")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/music/"
  DESTINATION "${OSTREVANNE_INSTALL_DATA_DIR}/music" COMPONENT game FILES_MATCHING PATTERN "*.ogg")

# The desktop entry names the launcher by its full installed path, which is known only at
# install time (--prefix); tools/install/DesktopEntry.cmake writes it then.
install(CODE "
  set(OSTREVANNE_DESKTOP_IN \"${PROJECT_SOURCE_DIR}/tools/install/ostrevanne.desktop.in\")
  set(OSTREVANNE_DESKTOP_OUT \"${PROJECT_BINARY_DIR}/install/ostrevanne.desktop\")
  set(OSTREVANNE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
" COMPONENT game)
install(SCRIPT "${PROJECT_SOURCE_DIR}/tools/install/DesktopEntry.cmake" COMPONENT game)
install(FILES "${PROJECT_BINARY_DIR}/install/ostrevanne.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT game)

# The icons are drawn by the art tool.
foreach(size 64 256)
  install(FILES "${PROJECT_SOURCE_DIR}/icons/ostrevanne-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME ostrevanne.png COMPONENT game)
endforeach()
