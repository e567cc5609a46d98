# `cmake --install BUILD --prefix P` of the Windows build lays out the zip: the programs,
# OpenAL32.dll and the data folder side by side in P (base/DataFolder.h).
set_property(SOURCE "${PROJECT_SOURCE_DIR}/base/DataFolder.cpp" TARGET_DIRECTORY ostrevanne_base
  APPEND PROPERTY COMPILE_DEFINITIONS "OSTREVANNE_DATA_FROM_EXECUTABLE=\".\"")
install(TARGETS ostrevanne-installed ostrevanne-replay-installed RUNTIME DESTINATION . COMPONENT game)
# OpenAL Soft's DLL, from the folder of its import library.
get_filename_component(_openal_lib "${OPENAL_LIBRARY}" DIRECTORY)
install(FILES "${_openal_lib}/../bin/OpenAL32.dll" DESTINATION . COMPONENT game)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/img/" DESTINATION img COMPONENT game
  FILES_MATCHING PATTERN "*.png")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/music/" DESTINATION music COMPONENT game
  FILES_MATCHING PATTERN "*.ogg")
configure_file("${PROJECT_SOURCE_DIR}/tools/install/windows-README.txt.in"
  "${PROJECT_BINARY_DIR}/install/README.txt" @ONLY NEWLINE_STYLE CRLF)
install(FILES "${PROJECT_BINARY_DIR}/install/README.txt" DESTINATION . COMPONENT game)
