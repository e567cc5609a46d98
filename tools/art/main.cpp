// ostrevanne-art OUTDIR: writes every picture of the game under OUTDIR.
#include <filesystem>
#include <iostream>

#include "tools/art/Art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ostrevanne-art OUTDIR\n";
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
