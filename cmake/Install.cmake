# `cmake --install BUILD --prefix P` installs the game in the GNUInstallDirs layout:
#   P/bin/ostrevanne, P/bin/ostrevanne-replay   the game and the replay tool
#   P/share/ostrevanne/{img,music}              the pictures and the music
#   P/share/applications/ostrevanne.desktop, P/share/icons/hicolor/NxN/apps/ostrevanne.png
#   P/share/metainfo/org.ostrevanne.ostrevanne.metainfo.xml, P/share/man/man6/*.6
# Debian's layout for games is a configure-time choice (debian/rules makes it):
#   -DCMAKE_INSTALL_BINDIR=games -DOSTREVANNE_DATA_DIR=share/games/ostrevanne
# The programs find the data folder by its path relative to their own place (see
# base/DataFolder.h), so P may differ from the prefix given at configure time. Every rule
# belongs to the component "game", which the install test installs alone: `--component
# game` writes its list of files to install_manifest_game.txt and leaves a player's
# install_manifest.txt alone.
include(GNUInstallDirs)

set(OSTREVANNE_DATA_DIR "${CMAKE_INSTALL_DATADIR}/ostrevanne" CACHE STRING
  "Where the pictures and music are installed, relative to the prefix")
set(OSTREVANNE_APP_ID org.ostrevanne.ostrevanne)

# The data folder as seen from the programs' folder, worked out on a stand-in root (the
# install directories are relative to the prefix unless the packager made them absolute).
set(_root "/ostrevanne-prefix")
set(_from "${CMAKE_INSTALL_BINDIR}")
set(_data "${OSTREVANNE_DATA_DIR}")
if(NOT IS_ABSOLUTE "${_from}")
  set(_from "${_root}/${_from}")
endif()
if(NOT IS_ABSOLUTE "${_data}")
  set(_data "${_root}/${_data}")
endif()
file(RELATIVE_PATH OSTREVANNE_DATA_FROM_EXECUTABLE "${_from}" "${_data}")
# On the one file that reads it, so that another layout rebuilds only that file.
set_property(SOURCE "${PROJECT_SOURCE_DIR}/base/DataFolder.cpp" TARGET_DIRECTORY ostrevanne_base
  APPEND PROPERTY
  COMPILE_DEFINITIONS "OSTREVANNE_DATA_FROM_EXECUTABLE=\"${OSTREVANNE_DATA_FROM_EXECUTABLE}\"")

# The programs built for installing (ostrevanne_program in CMakeLists.txt), not those of
# the build tree, which read the source tree.
install(TARGETS ostrevanne-installed ostrevanne-replay-installed
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT game)
# The pictures and the music, as committed.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/img/" DESTINATION "${OSTREVANNE_DATA_DIR}/img"
  COMPONENT game FILES_MATCHING PATTERN "*.png")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/music/" DESTINATION "${OSTREVANNE_DATA_DIR}/music"
  COMPONENT game FILES_MATCHING PATTERN "*.ogg")

# The desktop entry names the game by its full installed path, which is known only at
# install time (--prefix); tools/install/DesktopEntry.cmake writes it then.
install(CODE "
  set(OSTREVANNE_DESKTOP_IN \"${PROJECT_SOURCE_DIR}/tools/install/ostrevanne.desktop.in\")
  set(OSTREVANNE_DESKTOP_OUT \"${PROJECT_BINARY_DIR}/install/ostrevanne.desktop\")
  set(OSTREVANNE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
" COMPONENT game)
install(SCRIPT "${PROJECT_SOURCE_DIR}/tools/install/DesktopEntry.cmake" COMPONENT game)
install(FILES "${PROJECT_BINARY_DIR}/install/ostrevanne.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT game)

# The software centre's record and the manual pages carry the version of project().
configure_file("${PROJECT_SOURCE_DIR}/tools/install/ostrevanne.metainfo.xml.in"
  "${PROJECT_BINARY_DIR}/install/${OSTREVANNE_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/install/${OSTREVANNE_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT game)
foreach(page ostrevanne ostrevanne-replay)
  configure_file("${PROJECT_SOURCE_DIR}/docs/man/${page}.6.in"
    "${PROJECT_BINARY_DIR}/man/${page}.6" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/man/${page}.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6"
    COMPONENT game)
endforeach()

# The icons are drawn by the art tool.
foreach(size 64 256)
  install(FILES "${PROJECT_SOURCE_DIR}/icons/ostrevanne-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME ostrevanne.png COMPONENT game)
endforeach()
