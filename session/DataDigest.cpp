#include "session/DataDigest.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/DataFile.h"
#include "base/Files.h"

namespace {

// FNV-1a, 64 bits: enough to tell one set of files from another, which is all a header
// needs; nothing here is a secret.
class Fnv1a {
 public:
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash = (hash ^ bytes[i]) * 0x100000001b3u;
    }
  }
  void add(const std::string& text) { add(text.c_str(), text.size() + 1); }

  std::uint64_t hash = 0xcbf29ce484222325u;
};

}  // namespace

std::string DataDigest::of(const std::string& folder) {
  const std::string base = folder.empty() ? std::string(".") : folder;
  // The files the trace depends on, in order: the pictures the levels and the shell load
  // and the music. Others in the folder (the pause sign) change no pass.
  static const char* const kTraced[] = {
      "img/blank.png", "img/cliff.png", "img/enemies.png",
      "img/kavel.png", "img/logo.png",  "img/stars_animate.png",
      "img/tiles.png", "img/title.png", "music/title.ogg",
  };
  std::vector<std::string> names;
  for (const char* name : kTraced) {
    Files::Error error;
    if (Files::look(base + "/" + name, error)) {
      names.push_back(name);
    }
  }

  Fnv1a digest;
  std::vector<char> buffer(1 << 16);
  for (const std::string& name : names) {
    digest.add(name);
    const std::string path = base + "/" + name;
    Files::Error error;
    const std::optional<Files::Info> info = Files::look(path, error);
    // The same bound as the game's own reading: what SFML is never given is not read here.
    if (!info || info->kind != Files::Kind::kRegular || info->bytes > DataFile::kMostBytes) {
      continue;
    }
    std::FILE* file = Files::openStream(path, "rb");
    if (!file) {
      continue;
    }
    std::uint64_t size = 0;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
      digest.add(buffer.data(), got);
      size += got;
    }
    std::fclose(file);
    digest.add(std::to_string(size));
  }
  char text[40];
  std::snprintf(text, sizeof text, "fnv1a64 %016llx", static_cast<unsigned long long>(digest.hash));
  return text;
}
