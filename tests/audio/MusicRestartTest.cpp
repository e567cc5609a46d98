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

// Before the loop start the test piece hums at 440 Hz for 0.2 s, then at 700 Hz; from the
// loop start on it plays 1500 Hz for 150 ms, then 2500 Hz. Where the first play is stopped
// (at 0.3 s, or later on a slow machine) lies in the 700 Hz stretch, so a restart from the
// start of the piece would be heard as the 440 Hz coming back.
double pieceFrequency(double t) {
  const double loopStart = Level0::kLoopStartSeconds;
  if (t < loopStart) {
    return t < 0.2 ? 440.0 : 700.0;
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

// Waits, polling, until DONE holds; a generous deadline, since a loaded machine may be slow
// to mix. No figure of time is judged: only what was heard, and in what order.
template <typename Done>
void waitUntil(const char* what, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "not within 30 s: " << what;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Until the music has played past OFFSET seconds of its piece.
void playUntil(LiveMusic& music, double offset) {
  waitUntil("the music played on", [&music, offset] {
    return music.music->getPlayingOffset() >= sf::seconds(static_cast<float>(offset));
  });
}

// The recording in 10 ms windows, each the index of the strongest of FREQUENCIES, or -1
// for silence.
std::vector<int> tonesOf(const std::vector<float>& heard, const std::vector<double>& frequencies) {
  const std::size_t window = kRate / 100;
  std::vector<int> tones;
  for (std::size_t from = 0; from + window <= heard.size(); from += window) {
    int best = -1;
    double strongest = 1.0;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
      const double p = power(heard, from, window, frequencies[i]);
      if (p > strongest) {
        strongest = p;
        best = static_cast<int>(i);
      }
    }
    tones.push_back(best);
  }
  return tones;
}

// The tones in the order heard, each run once; silence left out unless KEEP_SILENCE.
std::vector<int> orderOf(const std::vector<int>& tones, bool keepSilence) {
  std::vector<int> order;
  for (const int tone : tones) {
    if ((tone != -1 || keepSilence) && (order.empty() || order.back() != tone)) {
      order.push_back(tone);
    }
  }
  return order;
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
    playUntil(music, 0.3);
    music.stop();
    music.setPlayingOffset(sf::seconds(Level0::kLoopStartSeconds));
    music.play();
    playUntil(music, Level0::kLoopStartSeconds + 0.4);
    music.stop();
  }

  // The device closes with the last audio object, which completes the file.
  const std::vector<float> heard = readRecording(recording);
  ASSERT_GT(heard.size(), kRate / 2) << "nothing was recorded to " << recording;
  const std::vector<int> tones = tonesOf(heard, {440.0, 700.0, 1500.0, 2500.0});

  // After the hum, the restart goes straight to 1500 Hz (not back to the start of the
  // piece), then 2500 Hz; and the piece's 150 ms of 1500 Hz are heard whole, so it began at
  // the loop start, not past it. A count of the piece's samples, which a slow machine does
  // not change.
  EXPECT_EQ(orderOf(tones, false), (std::vector<int>{0, 1, 2, 3}))
      << "440 Hz, 700 Hz, then the loop start's 1500 Hz and 2500 Hz";
  EXPECT_NEAR(static_cast<double>(std::count(tones.begin(), tones.end(), 2)), 15.0, 2.0)
      << "windows of 10 ms at 1500 Hz";
}

// A pause holds the music where it is (stopped, its stream's thread ended, at the offset it
// had, since a plain stop would rewind) and the resume goes on from there: 0.2 s of 440 Hz,
// 1.2 s of 700 Hz, then 2500 Hz, held 0.25 s in (or later on a slow machine) until the
// device has mixed 0.4 s of silence.
TEST(MusicHold, WaitsSilentAndGoesOnFromWhereItWas) {
  const std::string piece = RECORD_DIR "/hold-piece.ogg";
  const std::string recording = RECORD_DIR "/restart-heard.wav";
  {
    std::vector<std::int16_t> samples(kRate * 2);
    double phase = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const double f = i < kRate * 2 / 10 ? 440.0 : i < kRate * 14 / 10 ? 700.0 : 2500.0;
      phase += 2.0 * kPi * f / kRate;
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
    playUntil(music, 0.25);
    music.hold();
    EXPECT_EQ(music.music->getStatus(), sf::Music::Stopped);
    // The wave driver writes the mix as it goes: wait for 0.4 s more of it on disk.
    const std::size_t mixed = readRecording(recording).size();
    waitUntil("0.4 s mixed while held", [&recording, mixed] {
      return readRecording(recording).size() >= mixed + kRate * 4 / 10;
    });
    music.release();
    EXPECT_EQ(music.music->getStatus(), sf::Music::Playing);
    playUntil(music, 1.5);
    music.stop();
  }
  const std::vector<float> heard = readRecording(recording);
  ASSERT_GT(heard.size(), kRate / 2) << "nothing was recorded to " << recording;
  const std::vector<int> tones = tonesOf(heard, {440.0, 700.0, 2500.0});

  // The piece in its order with the hold's silence inside the 700 Hz: a rewind would bring
  // the 440 Hz back. Before the high tone its 1.4 s are heard once, whatever the hold
  // lasted, and the hold is at least most of the 0.4 s of silence waited for.
  std::vector<int> order = orderOf(tones, true);
  if (!order.empty() && order.front() == -1) {
    order.erase(order.begin());  // the device's silence before the first play
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, -1, 1, 2}))
      << "440 Hz, 700 Hz, the hold, 700 Hz again, 2500 Hz";
  const auto first = std::find(tones.begin(), tones.end(), 0);
  const auto high = std::find(tones.begin(), tones.end(), 2);
  EXPECT_NEAR(static_cast<double>(std::count(first, high, 0) + std::count(first, high, 1)), 140.0,
              3.0)
      << "windows of 10 ms of the piece before its high tone";
  EXPECT_GE(std::count(first, high, -1), 35) << "windows of 10 ms of silence while held";
}
