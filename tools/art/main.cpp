// ostrevanne-art OUTDIR: writes every picture of the game under OUTDIR.
// ostrevanne-art --text sign|notice|prompt LINE FILE, ostrevanne-art --pause-sign LINE FILE:
// writes LINE as the game's own text, or the pause sign with LINE, as the art draws them,
// for the tests that judge what the game's window shows.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/art/Art.h"

namespace {

int writeOne(const sf::Image& image, const std::string& file) {
  if (!image.saveToFile(file)) {
    std::cerr << "cannot write " << file << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--pause-sign" && argc == 4) {
    return writeOne(art::renderPausedSign(argv[2]), argv[3]);
  }
  if (first == "--text" && argc == 5) {
    const std::string how = argv[2];
    const art::Writing writing = how == "sign"     ? art::Writing::sign
                                 : how == "notice" ? art::Writing::notice
                                                   : art::Writing::prompt;
    if (how != "sign" && how != "notice" && how != "prompt") {
      std::cerr << "ostrevanne-art: --text takes sign, notice or prompt\n";
      return 2;
    }
    return writeOne(art::renderText(writing, argv[3]), argv[4]);
  }
  if (argc != 2 || first.rfind("--", 0) == 0) {
    std::cerr << "usage: ostrevanne-art OUTDIR | --text sign|notice|prompt LINE FILE |"
                 " --pause-sign LINE FILE\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (const art::Picture& picture : art::renderAll()) {
    const std::filesystem::path path = root / picture.path;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
      std::cerr << "cannot create " << path.parent_path() << ": " << error.message() << "\n";
      return 1;
    }
    if (!picture.image.saveToFile(path.string())) {
      std::cerr << "cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
