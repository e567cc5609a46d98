// ostrevanne-music OUT.ogg [SCORE]: renders the title theme and encodes it.
#include <exception>
#include <iostream>

#include "tools/music/Score.h"
#include "tools/music/Synth.h"

#ifndef OSTREVANNE_MUSIC_SCORE
// A relative path, so the default is found only from the right working directory. It must stay a
// string literal, because the usage text joins it at compile time.
#define OSTREVANNE_MUSIC_SCORE "tools/music/title.score"
#endif

// Exits with 2 for a wrong argument count, 1 when loading, rendering or writing throws, and 0 on
// success.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: ostrevanne-music OUT.ogg [SCORE]\n"
              << "  renders SCORE (default " OSTREVANNE_MUSIC_SCORE ") to OUT.ogg\n";
    return 2;
  }
  try {
    const music::Score score = music::loadScore(argc == 3 ? argv[2] : OSTREVANNE_MUSIC_SCORE);
    music::writeOgg(music::render(score), argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "ostrevanne-music: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
