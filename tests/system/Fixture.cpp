// ostrevanne-fixture: inputs for the system tests, the same for the same arguments.
//
//   ostrevanne-fixture keys START TICKS   a random replay script of TICKS passes: a title
//                                         phase of random length, Return, then stage one
//                                         with random holds of the play keys; the last
//                                         pass holds Escape
//   ostrevanne-fixture bytes START COUNT  COUNT random bytes
//   ostrevanne-fixture picture W H FILE   a W by H picture, all opaque magenta
//
// START picks the sequence: the same START always gives the same output, and a different
// one another script, so a failing soak is reproduced from the START it printed.
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// splitmix64: small, fast and good enough to pick keys and bytes.
class Sequence {
 public:
  explicit Sequence(std::uint64_t start) : state(start) {}
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }

 private:
  std::uint64_t state;
};

std::uint64_t number(const char* text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*text == '\0' || *end != '\0') {
    std::fprintf(stderr, "ostrevanne-fixture: \"%s\" is not a number\n", text);
    std::exit(2);
  }
  return value;
}

int keys(std::uint64_t start, std::uint64_t ticks) {
  Sequence random(start);
  std::printf("# random keys, start %llu, %llu passes\n", static_cast<unsigned long long>(start),
              static_cast<unsigned long long>(ticks));
  if (ticks == 0) {
    return 0;
  }
  std::uint64_t left = ticks - 1;  // the last pass holds Escape
  // Up to 6000 passes: past the splash (200) and, often enough, past the point where the
  // title starts over and rewinds its music (4048 title passes).
  std::uint64_t title = std::min<std::uint64_t>(random.below(6000), left);
  while (title > 0) {
    // Keys other than Return change nothing on the title screen; they are held anyway,
    // because nothing there may read them.
    const std::uint64_t count = std::min<std::uint64_t>(1 + random.below(400), title);
    // Drawn one at a time: the order in which a call's arguments are worked out is the
    // compiler's choice.
    const char* const first = random.chance(30) ? " A" : "";
    const char* const second = random.chance(30) ? " Left S" : "";
    std::printf("%llu%s%s\n", static_cast<unsigned long long>(count), first, second);
    title -= count;
    left -= count;
  }
  if (left > 0) {
    std::printf("1 Return\n");
    --left;
  }
  static const char* const kPlayKeys[] = {"A", "S", "Left", "Right", "Down"};
  while (left > 0) {
    // Taps of a few passes (a thrust needs a fresh press) and holds up to a second and a half.
    const std::uint64_t longest = random.chance(50) ? 4 : 90;
    const std::uint64_t count = std::min<std::uint64_t>(1 + random.below(longest), left);
    std::string line = std::to_string(count);
    for (const char* key : kPlayKeys) {
      if (random.chance(30)) {
        line += ' ';
        line += key;
      }
    }
    // Return is not read in the stage; holding it must change nothing.
    if (random.chance(2)) {
      line += " Return";
    }
    std::printf("%s\n", line.c_str());
    left -= count;
  }
  std::printf("1 Escape\n");
  return 0;
}

int bytes(std::uint64_t start, std::uint64_t count) {
  Sequence random(start);
  char buffer[4096];
  while (count > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof buffer));
    for (std::size_t i = 0; i < n; ++i) {
      buffer[i] = static_cast<char>(random.next() >> 56);
    }
    std::fwrite(buffer, 1, n, stdout);
    count -= n;
  }
  return 0;
}

int picture(unsigned width, unsigned height, const char* file) {
  sf::Image image;
  image.create(width, height, sf::Color::Magenta);
  return image.saveToFile(file) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "keys") == 0) {
    return keys(number(argv[2]), number(argv[3]));
  }
  if (argc == 4 && std::strcmp(argv[1], "bytes") == 0) {
    return bytes(number(argv[2]), number(argv[3]));
  }
  if (argc == 5 && std::strcmp(argv[1], "picture") == 0) {
    return picture(static_cast<unsigned>(number(argv[2])), static_cast<unsigned>(number(argv[3])),
                   argv[4]);
  }
  std::fprintf(stderr,
               "usage: ostrevanne-fixture keys START TICKS | bytes START COUNT | "
               "picture W H FILE\n");
  return 2;
}
