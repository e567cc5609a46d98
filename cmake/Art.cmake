# The pictures of the game are rendered by a generator from the readable
# sources in tools/art; the committed PNGs in img/ and icons/ are its output.
#   ostrevanne-art OUTDIR   writes OUTDIR/img/*.png and OUTDIR/icons/*.png
#   target `art`            regenerates the committed files in the source tree
#   test `art`              fails when a committed picture drifts from its source
# Paths are taken from this file's place, so the file also works when included
# from a project other than the game's own.
get_filename_component(OSTREVANNE_ART_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(_ostrevanne_art_dir "${OSTREVANNE_ART_ROOT}/tools/art")

add_library(ostrevanne-art-lib STATIC
  "${_ostrevanne_art_dir}/Pixmap.cpp"
  "${_ostrevanne_art_dir}/Font.cpp"
  "${_ostrevanne_art_dir}/Tile.cpp"
  "${_ostrevanne_art_dir}/HeroSheet.cpp"
  "${_ostrevanne_art_dir}/EnemySheet.cpp"
  "${_ostrevanne_art_dir}/Sky.cpp"
  "${_ostrevanne_art_dir}/Title.cpp"
  "${_ostrevanne_art_dir}/Cliff.cpp"
  "${_ostrevanne_art_dir}/Logo.cpp"
  "${_ostrevanne_art_dir}/Pictures.cpp"
)
target_include_directories(ostrevanne-art-lib PUBLIC "${OSTREVANNE_ART_ROOT}")
target_link_libraries(ostrevanne-art-lib PUBLIC sfml-graphics)

add_executable(ostrevanne-art "${_ostrevanne_art_dir}/main.cpp")
target_link_libraries(ostrevanne-art PRIVATE ostrevanne-art-lib)

add_custom_target(art
  COMMAND ostrevanne-art "${OSTREVANNE_ART_ROOT}"
  COMMENT "Rendering the pictures into ${OSTREVANNE_ART_ROOT}/img and icons"
  VERBATIM)

if(OSTREVANNE_TESTS)
  find_package(GTest REQUIRED)
  # The top level enables testing only after this file is read; enabling it
  # here as well is harmless and keeps the test when included elsewhere.
  enable_testing()
  add_executable(ostrevanne-art-test "${OSTREVANNE_ART_ROOT}/tests/art/ArtTest.cpp")
  target_link_libraries(ostrevanne-art-test PRIVATE ostrevanne-art-lib GTest::gtest_main)
  target_compile_definitions(ostrevanne-art-test PRIVATE
    OSTREVANNE_ART_ROOT="${OSTREVANNE_ART_ROOT}")
  add_test(NAME art COMMAND ostrevanne-art-test)
endif()
