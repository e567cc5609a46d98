# The title theme: ostrevanne-music renders tools/music/title.score into music/title.ogg.
# Included from the top-level CMakeLists.txt after find_package(SFML); paths are taken from this
# file's place, so a scratch project elsewhere can include it too.

get_filename_component(OSTREVANNE_MUSIC_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(OSTREVANNE_MUSIC_SCORE "${OSTREVANNE_MUSIC_ROOT}/tools/music/title.score")
set(OSTREVANNE_MUSIC_OGG "${OSTREVANNE_MUSIC_ROOT}/music/title.ogg")

add_library(ostrevanne-music-synth STATIC
  ${OSTREVANNE_MUSIC_ROOT}/tools/music/Score.cpp
  ${OSTREVANNE_MUSIC_ROOT}/tools/music/Synth.cpp
)
target_include_directories(ostrevanne-music-synth PUBLIC ${OSTREVANNE_MUSIC_ROOT})
target_compile_features(ostrevanne-music-synth PUBLIC cxx_std_17)
# Only the sound-file classes are used: they need no sound device and open no OpenAL context.
target_link_libraries(ostrevanne-music-synth PUBLIC sfml-audio sfml-system)

add_executable(ostrevanne-music ${OSTREVANNE_MUSIC_ROOT}/tools/music/main.cpp)
target_compile_definitions(ostrevanne-music PRIVATE
  OSTREVANNE_MUSIC_SCORE="${OSTREVANNE_MUSIC_SCORE}")
target_link_libraries(ostrevanne-music PRIVATE ostrevanne-music-synth)

# Not part of 'all': the committed file changes only when someone means it to.
add_custom_target(music
  COMMAND ostrevanne-music ${OSTREVANNE_MUSIC_OGG} ${OSTREVANNE_MUSIC_SCORE}
  DEPENDS ostrevanne-music ${OSTREVANNE_MUSIC_SCORE}
  COMMENT "Rendering music/title.ogg from tools/music/title.score"
  VERBATIM
)

if(OSTREVANNE_TESTS)
  find_package(GTest REQUIRED)
  add_executable(ostrevanne-music-test ${OSTREVANNE_MUSIC_ROOT}/tests/music/MusicTest.cpp)
  target_compile_definitions(ostrevanne-music-test PRIVATE
    OSTREVANNE_MUSIC_SCORE="${OSTREVANNE_MUSIC_SCORE}"
    OSTREVANNE_MUSIC_OGG="${OSTREVANNE_MUSIC_OGG}")
  target_link_libraries(ostrevanne-music-test PRIVATE ostrevanne-music-synth GTest::gtest_main)
  # add_test may come before enable_testing() in the same directory: the test list is written
  # out at generate time, once the whole directory has been read.
  add_test(NAME music COMMAND ostrevanne-music-test)
endif()
