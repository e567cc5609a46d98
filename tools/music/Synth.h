#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/music/Score.h"

namespace music {

struct Mix {
  std::vector<double> left, right;
};

// The voices summed at their written levels, before the mix is scaled to its peak and faded.
Mix mixdown(const Score& score);

// Renders the score to interleaved stereo 16-bit samples at kSampleRate, lengthSamples() frames.
// A pure function of the score: no clock, no random device, so a render can be compared with
// the encoded file sample for sample.
std::vector<std::int16_t> render(const Score& score);

// Encodes with sf::OutputSoundFile (Ogg Vorbis, chosen by the .ogg extension). Writes beside
// the target and renames, so an interrupted run leaves the previous file whole. Throws on
// failure.
void writeOgg(const std::vector<std::int16_t>& pcm, const std::string& path);

}  // namespace music
