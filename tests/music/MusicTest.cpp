// The title theme as the game uses it: music/title.ogg must be what tools/music/title.score
// renders to, and its loop must join seamlessly where the game seeks.
#include <gtest/gtest.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/music/Score.h"
#include "tools/music/Synth.h"

namespace {

using Pcm = std::vector<std::int16_t>;

// Where the game seeks: it plays the intro once, and when playback passes the loop end by
// kRestartDelay it jumps back to the loop start.
constexpr double kLoopStart = 8.556;
constexpr double kLoopEnd = 67.373;
constexpr double kRestartDelay = 0.110;
constexpr double kBeatsPerMinute = 112.21;

constexpr std::size_t kWindow = 2048;
// Vorbis leaves the committed file about 15 dB from its render in the worst window (the snare
// roll of the break); a single sixteenth of the quiet harmony voice a semitone off brings a
// window down to about 8 dB.
constexpr double kMatchSnrDb = 12.0;

struct Decoded {
  unsigned rate = 0;
  unsigned channels = 0;
  Pcm pcm;
};

Decoded decode(const std::string& path) {
  sf::InputSoundFile file;
  if (!file.openFromFile(path)) {
    throw std::runtime_error("cannot open " + path);
  }
  Decoded out;
  out.rate = file.getSampleRate();
  out.channels = file.getChannelCount();
  out.pcm.resize(static_cast<std::size_t>(file.getSampleCount()));
  out.pcm.resize(static_cast<std::size_t>(file.read(out.pcm.data(), out.pcm.size())));
  return out;
}

// Decoding and rendering take most of a second each, so the tests share one of each.
const Decoded& committed() {
  static const Decoded file = decode(OSTREVANNE_MUSIC_OGG);
  return file;
}

const music::Score& score() {
  static const music::Score s = music::loadScore(OSTREVANNE_MUSIC_SCORE);
  return s;
}

const Pcm& rendered() {
  static const Pcm pcm = music::render(score());
  return pcm;
}

std::size_t frameAt(double seconds) {
  return static_cast<std::size_t>(std::llround(seconds * music::kSampleRate));
}

double dbfs(double rms) {
  return 20.0 * std::log10(std::max(rms, 1e-9) / 32768.0);
}

double rmsOf(const Pcm& pcm, std::size_t firstFrame, std::size_t frames) {
  double sum = 0;
  for (std::size_t i = 2 * firstFrame; i < 2 * (firstFrame + frames); ++i) {
    sum += static_cast<double>(pcm[i]) * pcm[i];
  }
  return std::sqrt(sum / static_cast<double>(2 * frames));
}

// How far `actual` is from `expected` over one window: the expected signal's energy over that of
// the difference, in dB. Scale matters as much as shape, unlike a correlation.
double snrDb(const Pcm& actual, std::size_t actualFrame, const Pcm& expected,
             std::size_t expectedFrame, std::size_t frames) {
  double signal = 0, noise = 0;
  for (std::size_t i = 0; i < 2 * frames; ++i) {
    const double e = expected[2 * expectedFrame + i];
    const double d = actual[2 * actualFrame + i] - e;
    signal += e * e;
    noise += d * d;
  }
  return 10.0 * std::log10((signal + 1.0) / (noise + 1.0));
}

struct Worst {
  double snrDb = 1e9;
  double seconds = 0;
};

// The worst window of the whole piece, leaving out windows so quiet that a codec's rounding
// outweighs them (the fade's last moments).
Worst worstWindow(const Pcm& actual, const Pcm& expected) {
  Worst worst;
  const std::size_t frames = std::min(actual.size(), expected.size()) / 2;
  for (std::size_t f = 0; f + kWindow <= frames; f += kWindow) {
    if (dbfs(rmsOf(expected, f, kWindow)) < -45.0) {
      continue;
    }
    const double snr = snrDb(actual, f, expected, f, kWindow);
    if (snr < worst.snrDb) {
      worst.snrDb = snr;
      worst.seconds = static_cast<double>(f) / music::kSampleRate;
    }
  }
  return worst;
}

TEST(MusicFile, IsStereoAt44kAndRunsPastTheTail) {
  const Decoded& file = committed();
  EXPECT_EQ(file.rate, 44100u);
  EXPECT_EQ(file.channels, 2u);
  EXPECT_GE(static_cast<double>(file.pcm.size()) / 2 / 44100.0, 70.0);
}

TEST(MusicFile, PeaksBelowFullScaleButNotFarBelow) {
  int peak = 0;
  for (std::int16_t s : committed().pcm) {
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  // A decoder clamps what overshoots: a sample at full scale means the mix clipped.
  EXPECT_LT(peak, 32767);
  EXPECT_GT(dbfs(peak), -3.0);
}

TEST(MusicFile, MatchesAFreshRenderOfTheScore) {
  ASSERT_EQ(committed().pcm.size(), rendered().size())
      << "music/title.ogg is not the score's length: regenerate it with the 'music' target";
  const Worst worst = worstWindow(committed().pcm, rendered());
  EXPECT_GE(worst.snrDb, kMatchSnrDb)
      << "music/title.ogg differs from tools/music/title.score near " << worst.seconds
      << " s: regenerate it with the 'music' target";
}

// A score that differs in one place must not pass for the committed file, or the match above
// would prove nothing. Each case changes the notes of one voice that sound in the half second
// from `seconds`: `semitones` up for tones, `ticksLater` 32nds later for tones or drum hits.
struct Change {
  const char* name;
  const char* voice;
  double seconds;
  int semitones;
  int ticksLater;
};

class MusicFileChange : public ::testing::TestWithParam<Change> {};

TEST_P(MusicFileChange, NoLongerMatchesTheCommittedFile) {
  const Change& change = GetParam();
  music::Score changed = score();
  const int voice = changed.voiceIndex(change.voice);
  ASSERT_GE(voice, 0);
  const double from = change.seconds * music::kSampleRate;
  const double to = from + 0.5 * music::kSampleRate;
  int count = 0;
  for (music::Note& note : changed.notes) {
    if (note.voice == voice && changed.sampleAt(note.start) < to &&
        from < changed.sampleAt(note.start + note.length)) {
      note.key += changed.voices[static_cast<std::size_t>(voice)].wave == music::Wave::kNoise
                      ? 0
                      : change.semitones;
      note.start += change.ticksLater;
      ++count;
    }
  }
  ASSERT_GT(count, 0) << "no " << change.voice << " note sounds at " << change.seconds << " s";
  EXPECT_LT(worstWindow(committed().pcm, music::render(changed)).snrDb, kMatchSnrDb);
}

INSTANTIATE_TEST_SUITE_P(OnePlace, MusicFileChange,
                         ::testing::Values(Change{"LeadSemitoneUp", "lead", 30.0, 1, 0},
                                           Change{"HarmonySemitoneUp", "harm", 20.0, 1, 0},
                                           Change{"BassToneDown", "bass", 45.0, -2, 0},
                                           Change{"LeadInTheTail", "lead", 68.0, 1, 0},
                                           Change{"DrumsASixteenthLater", "drums", 50.0, 0, 2}),
                         [](const ::testing::TestParamInfo<Change>& test) {
                           return std::string(test.param.name);
                         });

TEST(MusicScore, LoopSitsWhereTheGameSeeks) {
  const music::Score& s = score();
  EXPECT_EQ(s.loopStartSample(), std::llround(kLoopStart * 44100));
  EXPECT_EQ(s.loopEndSample(), std::llround(kLoopEnd * 44100));
  EXPECT_EQ(s.introTicks, 16 * music::kTicksPerBeat);
  EXPECT_EQ(s.loopTicks, 110 * music::kTicksPerBeat);
  const double beat = (s.sampleAt(s.introTicks + s.loopTicks) - s.sampleAt(s.introTicks)) /
                      music::kSampleRate / 110.0;
  EXPECT_NEAR(60.0 / beat, kBeatsPerMinute, 0.01);
  // The intro's first beat is at the file's start, to the millisecond.
  EXPECT_NEAR(s.sampleAt(0) / music::kSampleRate, 0.0, 0.001);
}

TEST(MusicRender, LoopEndContinuesAsTheLoopStartDoes) {
  const music::Score& s = score();
  const Pcm& pcm = rendered();
  const auto start = static_cast<std::size_t>(s.loopStartSample());
  const auto end = static_cast<std::size_t>(s.loopEndSample());
  // From a beat before the join to the fade, the end of the loop and the tail are the loop's
  // start again, sample for sample: the join sounds like any other bar line.
  const std::size_t before = frameAt(60.0 / kBeatsPerMinute);
  const std::size_t after = frameAt(s.fadeSeconds) - end;
  int worst = 0;
  std::size_t worstAt = 0;
  for (std::size_t i = 2 * (start - before); i < 2 * (start + after); ++i) {
    const int d = std::abs(pcm[i] - pcm[i + 2 * (end - start)]);
    if (d > worst) {
      worst = d;
      worstAt = i / 2;
    }
  }
  EXPECT_LE(worst, 1) << "at " << static_cast<double>(worstAt) / music::kSampleRate << " s";

  // And so in the committed file, up to what the codec changes.
  const std::size_t w = frameAt(0.25);
  EXPECT_GE(snrDb(committed().pcm, end - w, committed().pcm, start - w, 2 * w), kMatchSnrDb);
}

TEST(MusicRender, RestartLandsInAHeldChord) {
  const music::Score& s = score();
  // No voice starts or lets go of a note between a loop start and the moment the game seeks
  // back to it, on either side of the jump.
  for (double from : {s.loopStartSeconds, s.loopEndSeconds}) {
    for (const music::Note& note : s.notes) {
      const music::Instrument& in = s.voices[static_cast<std::size_t>(note.voice)];
      const double on = s.sampleAt(note.start) / music::kSampleRate;
      const double off = on + (s.sampleAt(note.start + note.length) - s.sampleAt(note.start)) /
                                  music::kSampleRate *
                                  (in.wave == music::Wave::kNoise ? 1.0 : in.gate);
      EXPECT_FALSE(on >= from && on <= from + kRestartDelay + 0.005)
          << in.name << " starts a note at " << on << " s (score line " << note.line << ")";
      EXPECT_FALSE(in.wave != music::Wave::kNoise && off >= from && off <= from + kRestartDelay)
          << in.name << " ends a note at " << off << " s (score line " << note.line << ")";
    }
  }
  // What is heard there holds steady, so jumping from its end to its start is not heard.
  const Pcm& pcm = rendered();
  const std::size_t w = frameAt(0.020);
  double low = 1e9, high = -1e9;
  for (double t = kLoopStart; t + 0.020 <= kLoopStart + kRestartDelay; t += 0.005) {
    const double level = dbfs(rmsOf(pcm, frameAt(t), w));
    low = std::min(low, level);
    high = std::max(high, level);
  }
  EXPECT_LT(high - low, 1.5);
  EXPECT_NEAR(dbfs(rmsOf(pcm, frameAt(kLoopEnd + kRestartDelay) - w, w)),
              dbfs(rmsOf(pcm, frameAt(kLoopStart), w)), 1.0);
}

TEST(MusicRender, IntroBuildsWithTheLeadLast) {
  const music::Score& s = score();
  const int lead = s.voiceIndex("lead");
  ASSERT_GE(lead, 0);
  std::vector<std::int64_t> first(s.voices.size(), -1);
  for (const music::Note& note : s.notes) {
    auto& f = first[static_cast<std::size_t>(note.voice)];
    if (f < 0 || note.start < f) {
      f = note.start;
    }
  }
  for (std::size_t v = 0; v < s.voices.size(); ++v) {
    ASSERT_GE(first[v], 0) << s.voices[v].name << " never plays";
    if (static_cast<int>(v) != lead) {
      EXPECT_LT(first[v], first[static_cast<std::size_t>(lead)]) << s.voices[v].name;
    }
  }
  EXPECT_LT(first[static_cast<std::size_t>(lead)], s.introTicks);
}

TEST(MusicRender, FadesToSilenceAtTheEnd) {
  const Pcm& pcm = rendered();
  EXPECT_EQ(pcm[pcm.size() - 1], 0);
  EXPECT_EQ(pcm[pcm.size() - 2], 0);
  EXPECT_LT(dbfs(rmsOf(pcm, pcm.size() / 2 - frameAt(0.05), frameAt(0.05))), -50.0);
  EXPECT_GT(dbfs(rmsOf(pcm, frameAt(score().fadeSeconds) - frameAt(0.5), frameAt(0.5))), -30.0);
}

// A small score around one voice line, for the synthesizer's own behaviour: the loop starts
// after a 4/4 intro bar at 120 beats a minute.
std::string tinyScore(const std::string& voice, const std::string& intro, const std::string& loop) {
  return "loop 2 6 8\nlength 8\nfade 7.5\n" + voice + "\nsection intro\nbar 4/4\nv " + intro +
         "\nsection loop\nbar 4/4\nv " + loop + "\nbar 4/4\nv r:1\n";
}

TEST(MusicSynth, NotesStartAndEndWithoutAClick) {
  const music::Score s = music::parseScore(
      tinyScore("voice v pulse duty=50 level=0.5 release=0.02 gate=0.5", "r:2 a4:2", "r:1"),
      "tiny");
  const Pcm pcm = music::render(s);
  auto height = [&](double from, double seconds) {
    int h = 0;
    for (std::size_t i = 2 * frameAt(from); i < 2 * frameAt(from + seconds); ++i) {
      h = std::max(h, std::abs(static_cast<int>(pcm[i])));
    }
    return h;
  };
  // The note starts at 1 s and is held for half its two beats, then released over 20 ms.
  const int held = height(1.1, 0.1);
  ASSERT_GT(held, 10000);
  // Half a millisecond in, it has not reached a quarter of its height...
  EXPECT_LT(height(1.0, 0.0005), held / 4);
  // ...it is still sounding just before it lets go, and silent once its release is over.
  EXPECT_GT(height(1.48, 0.01), held / 2);
  EXPECT_LT(height(1.5, 0.005), held);
  EXPECT_EQ(height(1.521, 0.3), 0);
}

void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) {
      j ^= bit;
    }
    j ^= bit;
    if (i < j) {
      std::swap(a[i], a[j]);
    }
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * 3.14159265358979323846 / len);
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> z = 1.0;
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * z;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        z *= w;
      }
    }
  }
}

TEST(MusicSynth, HighPulseNotesDoNotAliasHarshly) {
  // C7, the narrowest duty, no lowpass: the case where folded harmonics are loudest. What is
  // not near a harmonic of the note is aliasing.
  const music::Score s = music::parseScore(
      tinyScore("voice v pulse duty=12.5 level=0.5 vibrato-depth=0 sustain=1", "r:1", "c7:1"),
      "tiny");
  const Pcm pcm = music::render(s);
  constexpr std::size_t kN = 32768;
  const std::size_t from = frameAt(2.2);
  std::vector<std::complex<double>> bins(kN);
  for (std::size_t i = 0; i < kN; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / kN);
    bins[i] = hann * pcm[2 * (from + i)];
  }
  fft(bins);
  const double f0 = 440.0 * std::exp2((96 - 69) / 12.0);
  double harmonic = 0, other = 0;
  for (std::size_t k = 1; k < kN / 2; ++k) {
    const double hz = static_cast<double>(k) * music::kSampleRate / kN;
    const double nearest = std::round(hz / f0) * f0;
    (std::abs(hz - nearest) < 15.0 ? harmonic : other) += std::norm(bins[k]);
  }
  // Summed from its harmonics the pulse keeps this near -70 dB; a naive or a polyBLEP pulse
  // leaves about -23 dB.
  EXPECT_LT(10.0 * std::log10(other / harmonic), -50.0);
}

// A fault in a score is reported with the line it is on, not turned into wrong music.
struct Fault {
  const char* name;
  const char* intro;  // the intro bar's voice line
  int line;
  const char* words;
};

void expectFault(const std::string& text, int line, const std::string& words) {
  try {
    music::parseScore(text, "tiny");
    FAIL() << "accepted:\n" << text;
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("tiny:" + std::to_string(line) + ":"), std::string::npos) << message;
    EXPECT_NE(message.find(words), std::string::npos) << message;
  }
}

class MusicScoreFault : public ::testing::TestWithParam<Fault> {};

TEST_P(MusicScoreFault, IsReportedWithItsLine) {
  const Fault& fault = GetParam();
  expectFault(tinyScore("voice v pulse", fault.intro, "a4:1"), fault.line, fault.words);
}

INSTANTIATE_TEST_SUITE_P(
    Bad, MusicScoreFault,
    ::testing::Values(Fault{"ShortBar", "a4:2 a4:4", 7, "24 32nds in a bar of 32"},
                      Fault{"LongBar", "a4:1 r:8", 7, "36 32nds"},
                      Fault{"TieToAnotherNote", "a4:2~ b4:2", 7, "same note"},
                      Fault{"NoOctave", "a:1", 7, "octave"},
                      Fault{"NoSuchLength", "a4:3 a4:4.", 7, "no length"},
                      Fault{"NoSuchPattern", "$nothing", 7, "no pattern"},
                      Fault{"TiedRest", "r:1~", 7, "rest cannot be tied"},
                      Fault{"DutyOutOfRange", "duty=99 a4:1", 7, "duty"},
                      Fault{"NoSuchDirective", "pan=3 a4:1", 7, "no directive 'pan'"},
                      Fault{"NoteWithoutLength", "a4 a4:1", 7, "'a4' is not a note"},
                      Fault{"LoudnessNotANumber", "a4:1@loud", 7, "'loud' is not a number"},
                      Fault{"DottedThirtySecond", "a4:32. a4:2", 7, "dotted 32nd"},
                      Fault{"NoSuchNoteName", "h4:1", 7, "'h4' is not a note name"}),
    [](const ::testing::TestParamInfo<Fault>& test) { return std::string(test.param.name); });

// The same for every statement of a score: lines `first` to `last` of the tiny score (its
// lines 1 to 12: loop, length, fade, voice v, section intro, bar, v, section loop, bar, v,
// bar, v) are replaced by `text`, and the fault is reported on `line`.
struct StatementFault {
  const char* name;
  int first;
  int last;
  const char* text;
  int line;
  const char* words;
};

class MusicScoreStatementFault : public ::testing::TestWithParam<StatementFault> {};

TEST_P(MusicScoreStatementFault, IsReportedWithItsLine) {
  const StatementFault& fault = GetParam();
  std::istringstream in(tinyScore("voice v pulse", "a4:1", "a4:1"));
  std::string text, line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (number == fault.first) {
      text += std::string(fault.text) + "\n";
    }
    if (number < fault.first || number > fault.last) {
      text += line + "\n";
    }
  }
  expectFault(text, fault.line, fault.words);
}

INSTANTIATE_TEST_SUITE_P(
    Bad, MusicScoreStatementFault,
    ::testing::Values(
        StatementFault{"LoopValues", 1, 1, "loop 2 6", 1, "'loop' takes 3 values"},
        StatementFault{"LoopNotANumber", 1, 1, "loop 2 six 8", 1, "'six' is not a number"},
        StatementFault{"LoopBackwards", 1, 1, "loop 6 2 8", 1, "must end after it starts"},
        StatementFault{"LoopWithoutBeats", 1, 1, "loop 2 6 0", 1, "hold some beats"},
        StatementFault{"LoopShorterThanItsMarks", 1, 1, "loop 2 6 9", 9,
                       "holds 8.000000 beats, not the 9 its marks"},
        StatementFault{"IntroPastTheLoopStart", 1, 1, "loop 1.9 6 8", 6, "intro is too long"},
        StatementFault{"NoLoop", 1, 1, "# none", 12, "needs 'loop START END BEATS'"},
        StatementFault{"NoLength", 2, 2, "length 0", 12, "and 'length SECONDS'"},
        StatementFault{"LengthValues", 2, 2, "length 8 9", 2, "'length' takes 1 values"},
        StatementFault{"FadeValues", 3, 3, "fade", 3, "'fade' takes 1 values"},
        StatementFault{"FadeBeforeTheLoopEnd", 3, 3, "fade 5", 12, "must come in that order"},
        StatementFault{"FadeAfterTheEnd", 3, 3, "fade 8", 12, "must come in that order"},
        StatementFault{"LoopEndAfterTheEnd", 1, 1, "loop 3 9 8", 12, "must come in that order"},
        StatementFault{"PeakAtFullScale", 4, 4, "voice v pulse\npeak 0", 5, "below 0 dBFS"},
        StatementFault{"VoiceWithoutWave", 4, 4, "voice v", 4, "write: voice NAME pulse"},
        StatementFault{"NoSuchWave", 4, 4, "voice v sine", 4, "a pulse, a triangle or a noise"},
        StatementFault{"SecondVoiceOfAName", 4, 4, "voice v pulse\nvoice v triangle", 5,
                       "a second voice named v"},
        StatementFault{"NoSuchVoiceSetting", 4, 4, "voice v pulse wobble=1", 4,
                       "a voice has no setting 'wobble'"},
        StatementFault{"SettingWithoutValue", 4, 4, "voice v pulse level", 4,
                       "'level' is not key=value"},
        StatementFault{"SettingNotANumber", 4, 4, "voice v pulse level=x", 4,
                       "'x' is not a number"},
        StatementFault{"ClickingAttack", 4, 4, "voice v pulse attack=0", 4, "at least 1 ms"},
        StatementFault{"NoDecay", 4, 4, "voice v pulse decay=0", 4, "decay above 0"},
        StatementFault{"VoiceDuty", 4, 4, "voice v pulse duty=2", 4, "between 5 and 95 %"},
        StatementFault{"DrumWithoutName", 4, 4, "voice v pulse\ndrum", 5, "write: drum NAME"},
        StatementFault{"NoSuchDrumSetting", 4, 4, "voice v pulse\ndrum k wobble=1", 5,
                       "a drum has no setting 'wobble'"},
        StatementFault{"DrumClockAtZero", 4, 4, "voice v pulse\ndrum k clock=0", 5,
                       "a drum's decay and clock must be above 0"},
        StatementFault{"VoiceAfterTheFirstBar", 7, 7, "v a4:1\nvoice w pulse", 8,
                       "voices and drums come before the first bar"},
        StatementFault{"DrumAfterTheFirstBar", 7, 7, "v a4:1\ndrum k", 8,
                       "voices and drums come before the first bar"},
        StatementFault{"NoSuchDrum", 4, 7, "voice v noise\nsection intro\nbar 4/4\nv q:1", 7,
                       "no drum named 'q'"},
        StatementFault{"PatternWithoutTokens", 4, 4, "voice v pulse\ndef p", 5,
                       "write: def NAME tokens"},
        StatementFault{"PatternOfItself", 4, 7,
                       "voice v pulse\ndef p $p\nsection intro\n"
                       "bar 4/4\nv $p",
                       8, "nest too deeply"},
        StatementFault{"SectionValues", 5, 5, "section", 5, "'section' takes 1 values"},
        StatementFault{"LoopBeforeIntro", 5, 5, "section loop", 5, "'intro' and then 'loop'"},
        StatementFault{"IntroTwice", 8, 8, "section intro", 8, "'intro' and then 'loop'"},
        StatementFault{"NoLoopSection", 8, 8, "# none", 12, "needs an intro and a loop"},
        StatementFault{"BarBeforeTheIntro", 5, 5, "# none", 6, "a bar before 'section intro'"},
        StatementFault{"BarValues", 6, 6, "bar", 6, "'bar' takes 1 values"},
        StatementFault{"BarWithoutMetre", 6, 6, "bar 4", 6, "write the metre as 4/4"},
        StatementFault{"BarTooLong", 6, 6, "bar 9/4", 6, "a bar is 1/4 to 8/4"},
        StatementFault{"BarOfEighths", 6, 6, "bar 4/8", 6, "a bar is 1/4 to 8/4"},
        StatementFault{"BarOfHalfABeat", 6, 6, "bar 1.5/4", 6, "a bar is 1/4 to 8/4"},
        StatementFault{"NeitherKeywordNorVoice", 7, 7, "w a4:1", 7,
                       "'w' is neither a keyword nor a voice"},
        StatementFault{"VoiceLineBeforeTheFirstBar", 5, 6, "section intro\nv a4:1\nbar 4/4", 6,
                       "a voice line before the first bar"},
        StatementFault{"SecondLineOfAVoice", 7, 7, "v a4:1\nv a4:1", 8,
                       "a second line for v in one bar"},
        StatementFault{"BarWithoutAVoiceLine", 7, 7, "# none", 6, "the bar has no line for v"},
        StatementFault{"LastBarWithoutAVoiceLine", 12, 12, "# none", 11,
                       "the bar has no line for v"},
        StatementFault{"NoVoices", 4, 12, "section intro\nbar 4/4\nsection loop\nbar 4/4", 7,
                       "the score has no voices"}),
    [](const ::testing::TestParamInfo<StatementFault>& test) {
      return std::string(test.param.name);
    });

}  // namespace
