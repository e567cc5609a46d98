#include "tools/music/Score.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/music/ScoreParser.h"

namespace music {

std::int64_t Score::loopStartSample() const {
  return std::llround(loopStartSeconds * kSampleRate);
}

std::int64_t Score::loopEndSample() const {
  return std::llround(loopEndSeconds * kSampleRate);
}

std::int64_t Score::lengthSamples() const {
  return std::llround(lengthSeconds * kSampleRate);
}

double Score::sampleAt(std::int64_t tick) const {
  // The product is exact in integers, so a tick one loop later lands exactly one loop length of
  // samples later, and the join is the same to the sample on every pass.
  const std::int64_t loopSamples = loopEndSample() - loopStartSample();
  return static_cast<double>(loopStartSample()) +
         static_cast<double>((tick - introTicks) * loopSamples) / static_cast<double>(loopTicks);
}

int Score::voiceIndex(const std::string& name) const {
  for (std::size_t i = 0; i < voices.size(); ++i) {
    if (voices[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

Score parseScore(const std::string& text, const std::string& origin) {
  return detail::Parser(origin).parse(text);
}

Score loadScore(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read the score " + path);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseScore(text.str(), path);
}

}  // namespace music
