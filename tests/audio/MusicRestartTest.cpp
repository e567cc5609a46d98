// The title screen puts its music back to the loop start with stop, offset, play, in that
// order. SFML's documentation says an offset on a stopped stream has no effect; in fact
// stop() rewinds, the offset seeks the stopped stream and play() starts from there. This
// test listens to what OpenAL really plays (its wave driver records the mix to a file) to
// keep that true.
#include <gtest/gtest.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "audio/LiveMusic.h"
#include "levels/Level0.h"

namespace {

constexpr unsigned kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Before the loop start the test piece hums at 440 Hz; from it on it plays 1500 Hz for
// 150 ms, then 2500 Hz.
double pieceFrequency(double t) {
  const double loopStart = Level0::kLoopStartSeconds;
  if (t < loopStart) {
    return 440.0;
  }
  return t < loopStart + 0.150 ? 1500.0 : 2500.0;
}

void writePiece(const std::string& path, double seconds) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
  double phase = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    phase += 2.0 * kPi * pieceFrequency(static_cast<double>(i) / kRate) / kRate;
    samples[i] = static_cast<std::int16_t>(12000.0 * std::sin(phase));
  }
  sf::OutputSoundFile file;
  ASSERT_TRUE(file.openFromFile(path, kRate, 1));
  file.write(samples.data(), samples.size());
}

// Strength of one frequency in a window (Goertzel).
double power(const std::vector<float>& x, std::size_t from, std::size_t n, double freq) {
  const double k = 2.0 * std::cos(2.0 * kPi * freq / kRate);
  double s1 = 0.0, s2 = 0.0;
  for (std::size_t i = from; i < from + n && i < x.size(); ++i) {
    const double s0 = x[i] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// The recording as one channel of floats. The wave driver writes a RIFF file whose
// samples are 16-bit ints or 32-bit floats, depending on OpenAL's mixing format.
std::vector<float> readRecording(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  auto u16 = [&](std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, &bytes[at], 2);
    return v;
  };
  auto u32 = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
  };
  std::vector<float> mono;
  unsigned format = 0, channels = 0, bits = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(&bytes[at], 4);
    std::size_t size = u32(at + 4);
    const std::size_t body = at + 8;
    if (id == "fmt " && body + 16 <= bytes.size()) {
      format = u16(body);
      channels = u16(body + 2);
      bits = u16(body + 14);
      if (format == 0xfffe && body + 26 <= bytes.size()) {
        format = u16(body + 24);  // extensible: the real format leads the subformat
      }
    } else if (id == "data" && channels > 0) {
      // The driver may leave the size open until it closes; take what is there.
      size = std::min(size == 0 ? bytes.size() : std::size_t{size}, bytes.size() - body);
      const std::size_t frame = channels * bits / 8;
      for (std::size_t i = body; i + frame <= body + size; i += frame) {
        if (format == 3 && bits == 32) {
          float v;
          std::memcpy(&v, &bytes[i], 4);
          mono.push_back(v);
        } else if (bits == 16) {
          std::int16_t v;
          std::memcpy(&v, &bytes[i], 2);
          mono.push_back(static_cast<float>(v) / 32768.0f);
        }
      }
      break;
    }
    at = body + size + (size & 1);
  }
  return mono;
}

}  // namespace

TEST(MusicRestart, PlaysOnFromTheLoopStartAfterStopOffsetPlay) {
  const std::string piece = RECORD_DIR "/restart-piece.ogg";
  const std::string recording = RECORD_DIR "/restart-heard.wav";
  writePiece(piece, Level0::kLoopStartSeconds + 1.5);
  std::remove(recording.c_str());

  {
    LiveMusic music;
    ASSERT_FALSE(music.silent()) << "the wave driver gives a sound device";
    music.openFromFile(piece);
    music.play();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    music.stop();
    music.setPlayingOffset(sf::seconds(Level0::kLoopStartSeconds));
    music.play();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    music.stop();
  }

  // The device closes with the last audio object, which completes the file.
  const std::vector<float> heard = readRecording(recording);
  ASSERT_GT(heard.size(), kRate / 2) << "nothing was recorded to " << recording;

  // Classify 10 ms windows by the strongest of the three tones; silence counts as none.
  const std::size_t window = kRate / 100;
  std::vector<int> tones;
  for (std::size_t from = 0; from + window <= heard.size(); from += window) {
    const double p[3] = {power(heard, from, window, 440.0), power(heard, from, window, 1500.0),
                         power(heard, from, window, 2500.0)};
    int best = 0;
    for (int i = 1; i < 3; ++i) {
      if (p[i] > p[best]) {
        best = i;
      }
    }
    tones.push_back(p[best] > 1.0 ? best : -1);
  }

  // After the hum, the restart must go straight to 1500 Hz (not back to the hum at the
  // start of the piece) and hold it for about its 150 ms before 2500 Hz.
  std::size_t i = 0;
  while (i < tones.size() && tones[i] != 0) {
    ++i;
  }
  ASSERT_LT(i, tones.size()) << "the start of the piece was never heard";
  while (i < tones.size() && (tones[i] == 0 || tones[i] == -1)) {
    ++i;
  }
  ASSERT_LT(i, tones.size()) << "nothing was heard after the restart";
  EXPECT_EQ(tones[i], 1) << "the restart did not begin at the loop start";
  std::size_t run = 0;
  while (i < tones.size() && tones[i] == 1) {
    ++run;
    ++i;
  }
  EXPECT_NEAR(static_cast<double>(run), 15.0, 4.0) << "windows of 10 ms at 1500 Hz";
  ASSERT_LT(i, tones.size());
  EXPECT_EQ(tones[i], 2);
}

// A pause holds the music where it is (stopped, its stream's thread ended, at the offset it
// had, since a plain stop would rewind) and the resume goes on from there: 0.4 s of 440 Hz,
// then 2500 Hz, with a hold 0.25 s in.
TEST(MusicHold, WaitsSilentAndGoesOnFromWhereItWas) {
  const std::string piece = RECORD_DIR "/hold-piece.ogg";
  const std::string recording = RECORD_DIR "/restart-heard.wav";
  {
    std::vector<std::int16_t> samples(kRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      phase += 2.0 * kPi * (i < kRate * 4 / 10 ? 440.0 : 2500.0) / kRate;
      samples[i] = static_cast<std::int16_t>(12000.0 * std::sin(phase));
    }
    sf::OutputSoundFile file;
    ASSERT_TRUE(file.openFromFile(piece, kRate, 1));
    file.write(samples.data(), samples.size());
  }
  std::remove(recording.c_str());
  {
    LiveMusic music;
    ASSERT_FALSE(music.silent()) << "the wave driver gives a sound device";
    music.restDevice = false;
    music.openFromFile(piece);
    music.play();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    music.hold();
    EXPECT_EQ(music.music->getStatus(), sf::Music::Stopped);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    music.release();
    EXPECT_EQ(music.music->getStatus(), sf::Music::Playing);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    music.stop();
  }
  const std::vector<float> heard = readRecording(recording);
  ASSERT_GT(heard.size(), kRate / 2) << "nothing was recorded to " << recording;

  // 10 ms windows: 0 for the hum, 1 for the high tone, -1 for silence.
  const std::size_t window = kRate / 100;
  std::vector<int> tones;
  for (std::size_t from = 0; from + window <= heard.size(); from += window) {
    const double low = power(heard, from, window, 440.0);
    const double high = power(heard, from, window, 2500.0);
    tones.push_back(std::max(low, high) > 1.0 ? (high > low ? 1 : 0) : -1);
  }
  const auto first = std::find(tones.begin(), tones.end(), 0);
  const auto high = std::find(tones.begin(), tones.end(), 1);
  ASSERT_NE(first, tones.end()) << "the piece was never heard";
  ASSERT_NE(high, tones.end()) << "the piece never got past its hum";
  // Between the start and the high tone: the hum's 0.4 s once, whatever the hold lasted
  // (a rewind would play its first 0.25 s again), and the hold as silence.
  const auto hum = std::count(first, high, 0);
  const auto quiet = std::count(first, high, -1);
  EXPECT_NEAR(static_cast<double>(hum), 40.0, 6.0) << "windows of 10 ms at 440 Hz";
  EXPECT_GE(quiet, 35) << "windows of 10 ms of silence while held";
}
